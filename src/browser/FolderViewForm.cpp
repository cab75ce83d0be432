/*
 * Folder-view and file-toolbar handlers of TFormMain; each has an empty body and does nothing.
 */
#include "app/UnitMain.h"

namespace zelvo {

void TFormMain::TreeView1Change(QTreeWidgetItem*) {}

void TFormMain::ListFolder(QTreeWidgetItem*) {}

void TFormMain::ListView1DblClick() {}

void TFormMain::FileToolButton1Click() {}

void TFormMain::FileToolButton9Click() {}

}  // namespace zelvo
