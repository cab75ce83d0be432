/*
 * Both button handlers of the main form here have empty bodies.
 */
#include "app/UnitMain.h"

namespace zelvo {

void TFormMain::btnOpenFileClick() {}

void TFormMain::btnDeleteCacheFileClick() {}

}  // namespace zelvo
