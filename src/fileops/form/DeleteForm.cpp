#include <QLabel>

#include <stdexcept>

#include "app/UnitMain.h"
#include "fileops/FailureTexts.h"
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
  std::vector<std::string> failures;  // why each entry that stayed could not be deleted
  try {
    for (const SelectedRow& row : selected) {
      if (!placed) continue;
      const std::string path = ListedFolder + row.name;
      if (IsFileRow(row.imageIndex)) {
        const DeleteResult r = DeleteListedFile(path);
        ZhuanTai->setText(QString::fromStdString(DeleteFileStatus(path, r.gone)));
        if (!r.gone && !r.reason.empty()) failures.push_back(r.reason);
      } else if (IsFolderRow(row.imageIndex)) {
        const DeleteResult r = DeleteFolderTree(path);
        ZhuanTai->setText(QString::fromStdString(DeleteFolderStatus(path, r.gone)));
        if (!r.gone && !r.reason.empty()) failures.push_back(r.reason);
      }
    }
  } catch (const std::exception&) {
    return;  // ends without a message and without the refresh
  }
  FileToolButton9Click();
  // The status line keeps its text; the reasons go into one error box.
  if (!failures.empty()) ShowErrorBox(std::runtime_error(FailureSummary(failures)));
}

}  // namespace zelvo
