/*
 * Gives the form's large-file handlers empty bodies, and FindMaxFiles returns an empty list
 * whatever it is given.
 */
#include "app/UnitMain.h"

namespace zelvo {

void TFormMain::NormalizeSearchPaths() {}

void TFormMain::BtnFindMaxFileClick() {}

void TFormMain::btnStopClick() {}

void TFormMain::spSkinButton1Click() {}

void TFormMain::MaxFilelistDblClick() {}

std::vector<std::string> TFormMain::FindMaxFiles(const std::string&, const std::string&, int32_t) { return {}; }

}  // namespace zelvo
