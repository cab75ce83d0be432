#include <QLabel>
#include <QPushButton>
#include <exception>
#include <stdexcept>

#include "app/BackgroundWork.h"
#include "app/FailureWords.h"
#include "app/Logging.h"
#include "app/UnitMain.h"
#include "app/WorkControls.h"
#include "common/Deletable.h"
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
// few of them by their whole path, each folder marked as one.
std::string DeleteQuestionText(const std::vector<SelectedRow>& selected, const std::string& folder) {
  std::string text = kDeleteQuestion;
  text += "\n\n共 " + std::to_string(selected.size()) + " 项：";
  for (std::size_t i = 0; i < selected.size() && i < kNamesInQuestion; ++i)
    text += "\n" + (IsFolderRow(selected[i].imageIndex) ? std::string("文件夹 ") : std::string()) + folder +
            selected[i].name;
  if (selected.size() > kNamesInQuestion)
    text += "\n……及其他 " + std::to_string(selected.size() - kNamesInQuestion) + " 项";
  return text;
}

}  // namespace

void TFormMain::FileToolButton4Click() {
  const std::vector<SelectedRow> rows = SelectedRows(*ListView1, *ListView1Rows);
  if (rows.empty()) return;
  if (LocalListing == 0) return;
  if (BackgroundWorkRunning()) return;  // one long operation at a time
  activateWindow();
  // With no folder listed (the drive list) no row names a place: nothing is resolved against the
  // process's current directory.
  const bool placed = fs::IsAbsolute(ListedFolder);
  const std::string folder = ListedFolder;
  // What may not be deleted (a system folder, a home, a root, ...) is refused with its reason
  // before the question; the question then names only what would go.
  std::vector<SelectedRow> selected;
  std::string refusals;
  for (const SelectedRow& row : rows) {
    const Undeletable why = placed ? WhyNotDeletable(folder + row.name) : Undeletable::None;
    if (why == Undeletable::None)
      selected.push_back(row);
    else
      refusals += (refusals.empty() ? "" : "\n") + folder + row.name + ": " + UndeletableText(why);
  }
  if (!refusals.empty()) services_.dialogs.ShowError("以下项目不会删除：\n" + refusals, kDeleteCaption);
  if (selected.empty()) return;
  // Yes is the default only for one file: a folder or several items need a deliberate Yes.
  const bool weighty = selected.size() > 1 || !IsFileRow(selected.front().imageIndex);
  const std::string question = DeleteQuestionText(selected, placed ? folder : std::string());
  if (!(weighty ? services_.dialogs.AskYesNoDefaultNo(question, kDeleteCaption)
                : services_.dialogs.AskYesNo(question, kDeleteCaption)))
    return;
  WindowProgress progress;
  std::size_t files = 0;
  for (const SelectedRow& row : selected)
    if (IsFileRow(row.imageIndex)) ++files;
  if (files == selected.size()) progress.SetTotals(files, 0);
  std::vector<std::string> statuses;
  std::vector<std::string> failures;  // why each entry that stayed could not be deleted
  std::size_t deleted = 0;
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
              statuses.push_back(isFile ? DeleteFileStatus(path, r.gone) : DeleteFolderStatus(path, r.gone));
              if (r.gone) ++deleted;
              if (!r.gone && !r.stopped && !r.failure.empty()) failures.push_back(FailureWords(r.failure));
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
    ZhuanTai->setText(QString::fromUtf8("删除已取消：已删除 %1 项，未删除 %2 项，其余保持原样。")
                          .arg(deleted)
                          .arg(selected.size() - deleted));
  // The status line keeps its text; the reasons go into one error box.
  if (!failures.empty()) services_.dialogs.ShowError(FailureSummary(failures), kApplicationTitle);
}

}  // namespace zelvo
