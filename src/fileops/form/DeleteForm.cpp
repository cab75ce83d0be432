#include <QLabel>
#include <QPushButton>
#include <exception>
#include <stdexcept>

#include "app/BackgroundWork.h"
#include "app/FailureWords.h"
#include "app/Logging.h"
#include "app/UnitMain.h"
#include "app/WorkControls.h"
#include "fileops/FailureTexts.h"
#include "fileops/FolderDelete.h"
#include "fileops/StatusTexts.h"
#include "fileops/form/SelectedRowsForm.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

// How many names the delete question lists before it sums up the rest.
constexpr std::size_t kNamesInQuestion = 5;

// The question asked before a delete, naming what would go: the number of rows and the first
// few names.
std::string DeleteQuestionText(const std::vector<SelectedRow>& selected) {
  std::string text = kDeleteQuestion;
  text += "\n\n共 " + std::to_string(selected.size()) + " 项：";
  for (std::size_t i = 0; i < selected.size() && i < kNamesInQuestion; ++i) text += "\n" + selected[i].name;
  if (selected.size() > kNamesInQuestion)
    text += "\n……及其他 " + std::to_string(selected.size() - kNamesInQuestion) + " 项";
  return text;
}

}  // namespace

void TFormMain::FileToolButton4Click() {
  const std::vector<SelectedRow> selected = SelectedRows(*ListView1, *ListView1Rows);
  if (selected.empty()) return;
  if (LocalListing == 0) return;
  if (BackgroundWorkRunning()) return;  // one long operation at a time
  activateWindow();
  if (!services_.dialogs.AskYesNo(DeleteQuestionText(selected), kDeleteCaption)) return;
  // With no folder listed (the drive list) no row names a place: nothing is resolved against the
  // process's current directory.
  const bool placed = fs::IsAbsolute(ListedFolder);
  const std::string folder = ListedFolder;
  WindowProgress progress;
  std::size_t files = 0;
  for (const SelectedRow& row : selected)
    if (IsFileRow(row.imageIndex)) ++files;
  if (files == selected.size()) progress.SetTotals(files, 0);
  std::vector<std::string> statuses;
  std::vector<std::string> failures;  // why each entry that stayed could not be deleted
  std::size_t deleted = 0;
  std::string partlyFolder;  // the folder a stop left partly deleted
  uint64_t partlyRemoved = 0;
  bool failed = false;
  // The progress takes the status line while the work runs; the outcome texts follow it.
  const QString before = ZhuanTai->text();
  {
    BusyScope busy(this, FileTabControls(), btnCancelWork);
    try {
      RunInBackground(
          progress,
          [&] {
            for (const SelectedRow& row : selected) {
              if (progress.StopRequested()) break;
              if (!placed) continue;
              const bool isFile = IsFileRow(row.imageIndex);
              if (!isFile && !IsFolderRow(row.imageIndex)) continue;
              const std::string path = folder + row.name;
              const DeleteResult r =
                  isFile ? DeleteListedFile(path, &progress) : DeleteFolderTree(path, &progress);
              statuses.push_back(isFile       ? DeleteFileStatus(path, r.gone)
                                 : r.Partly() ? DeletePartlyStatus(path, r.removed)
                                              : DeleteFolderStatus(path, r.gone));
              if (r.gone) ++deleted;
              if (r.stopped && r.Partly()) {
                partlyFolder = path;
                partlyRemoved = r.removed;
              }
              for (const Failure& failure : r.failures) failures.push_back(FailureWords(failure));
            }
          },
          [&](const WorkSnapshot& s) {
            ShowWorkProgress(Gauge1, ZhuanTai, QString::fromUtf8("正在删除"), s);
          });
    } catch (const std::exception& e) {
      qCDebug(lcFileOps, "delete ended with an error, without a message or a refresh: %s", e.what());
      failed = true;
    }
  }
  ZhuanTai->setText(before);
  for (const std::string& status : statuses) ZhuanTai->setText(QString::fromStdString(status));
  if (failed) return;  // ends without a message and without the refresh
  FileToolButton9Click();
  if (progress.StopRequested())
    ZhuanTai->setText(QString::fromStdString(
        DeleteStoppedStatus(deleted, selected.size() - deleted, partlyFolder, partlyRemoved)));
  // The status line keeps its text; the reasons go into one error box.
  if (!failures.empty()) services_.dialogs.ShowError(FailureSummary(failures), kApplicationTitle);
}

}  // namespace zelvo
