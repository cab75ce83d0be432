#pragma once

namespace zelvo {

// Qt's own texts in Chinese: the standard buttons of the message boxes ("确定", "取消", "是",
// "否") and of every other dialog Qt makes. Loads Qt's translation qtbase_zh_CN.qm from the
// translations folder beside the program (where the Windows package puts it), else from Qt's own
// translations folder, and installs it in the running application. False when neither holds it
// (Qt's texts then stay English).
bool InstallQtTranslation();

}  // namespace zelvo
