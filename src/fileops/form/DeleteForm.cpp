#include <QLabel>

#include "app/Logging.h"
#include "app/UnitMain.h"
#include "fileops/FolderDelete.h"
#include "fileops/StatusTexts.h"
#include "fileops/form/SelectedRowsForm.h"
#include "platform/Fs.h"

namespace zelvo {

void TFormMain::FileToolButton4Click() {
  const std::vector<SelectedRow> selected = SelectedRows(*ListView1, *ListView1Rows);
  if (selected.empty()) return;
  if (LocalListing == 0) return;
  activateWindow();
  if (!services_.dialogs.AskYesNo(kDeleteQuestion, kDeleteCaption)) return;
  // With no folder listed (the drive list) no row names a place: nothing is resolved against the
  // process's current directory.
  const bool placed = fs::IsAbsolute(ListedFolder);
  try {
    for (const SelectedRow& row : selected) {
      if (!placed) continue;
      const std::string path = ListedFolder + row.name;
      if (IsFileRow(row.imageIndex)) {
        const bool gone = DeleteListedFile(path);
        ZhuanTai->setText(QString::fromStdString(DeleteFileStatus(path, gone)));
      } else if (IsFolderRow(row.imageIndex)) {
        const bool gone = DeleteFolderTree(path);
        ZhuanTai->setText(QString::fromStdString(DeleteFolderStatus(path, gone)));
      }
    }
  } catch (const std::exception& e) {
    qCDebug(lcFileOps, "delete ended with an error, without a message or a refresh: %s", e.what());
    return;  // ends without a message and without the refresh
  }
  FileToolButton9Click();
}

}  // namespace zelvo
