/*
 * Gives four TFormMain picture-tab handlers empty bodies, so calling any of them does nothing.
 */
#include "app/UnitMain.h"

namespace zelvo {

void TFormMain::btnFindPicTypeClick() {}

void TFormMain::spSkinButton2Click() {}

void TFormMain::PicFileListViewDblClick() {}

void TFormMain::btnBatchRenameClick() {}

}  // namespace zelvo
