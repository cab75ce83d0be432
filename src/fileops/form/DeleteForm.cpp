#include <QLabel>
#include <QPushButton>
#include <exception>
#include <set>
#include <stdexcept>

#include "app/BackgroundWork.h"
#include "app/FailureWords.h"
#include "app/Logging.h"
#include "app/UnitMain.h"
#include "app/WorkControls.h"
#include "cache/FolderTally.h"
#include "common/Deletable.h"
#include "common/Text.h"
#include "fileops/FailureTexts.h"
#include "fileops/FolderDelete.h"
#include "fileops/StatusTexts.h"
#include "fileops/Trash.h"
#include "fileops/form/SelectedRowsForm.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

// How many names a question lists before it sums up the rest.
constexpr std::size_t kNamesInQuestion = 5;

// "/a/sub（文件夹，3 个文件，1,234 字节）": the whole path, and what a folder holds, as far as it
// was counted.
std::string Described(const DoomedEntry& d) {
  if (d.isFile) return d.path;
  if (d.isLink) return d.path + "（链接，只移除链接本身）";
  if (!d.tally) return d.path + "（文件夹）";
  return d.path + "（文件夹，" + (d.tally->complete ? "" : "至少 ") + FormatThousands(d.tally->files) +
         " 个文件，" + FormatThousands(d.tally->bytes) + " 字节）";
}

// The question asked before a delete or a move to the trash, naming what would go: the number
// of rows and the first few names, each folder with what it holds.
std::string QuestionText(const std::string& heading, const std::vector<DoomedEntry>& doomed) {
  std::string text = heading;
  text += "\n\n共 " + std::to_string(doomed.size()) + " 项：";
  for (std::size_t i = 0; i < doomed.size() && i < kNamesInQuestion; ++i) text += "\n" + Described(doomed[i]);
  if (doomed.size() > kNamesInQuestion)
    text += "\n……及其他 " + std::to_string(doomed.size() - kNamesInQuestion) + " 项";
  return text;
}

constexpr char kTrashQuestion[] = "确定要把选中的文件或文件夹移到回收站吗？";
constexpr char kDriveRowsRefused[] = "不能删除磁盘：磁盘列表中的项目不能删除或移到回收站";
constexpr char kNoTrashQuestion[] = "以下项目无法移到回收站，仍留在原处：";
constexpr char kNoTrashOffer[] = "要永久删除它们吗？永久删除后不能恢复。";

}  // namespace

void TFormMain::FileToolButton4Click() {
  RemoveSelectedRows(true);
}

void TFormMain::DeleteForGoodClick() {
  RemoveSelectedRows(false);
}

void TFormMain::RemoveSelectedRows(bool toTrash) {
  const std::vector<SelectedRow> selected = SelectedRows(*ListView1, *ListView1Rows);
  if (selected.empty()) return;
  if (LocalListing == 0) return;
  if (BackgroundWorkRunning()) return;  // one long operation at a time
  // With no folder listed (the drive list) no row names a place: refused before any question,
  // and nothing is resolved against the process's current directory.
  if (!fs::IsAbsolute(ListedFolder)) {
    ZhuanTai->setText(QString::fromUtf8(kDriveRowsRefused));
    return;
  }
  // What may not be deleted or trashed (a system folder, a home, a root, ...) is refused with its
  // reason before the question; the question then names only what would go.
  std::vector<DoomedEntry> doomed;
  std::string refusals;
  for (const SelectedRow& row : selected) {
    const bool isFile = IsFileRow(row.imageIndex);
    if (!isFile && !IsFolderRow(row.imageIndex)) continue;
    if (const Undeletable why = WhyNotDeletable(ListedFolder + row.name); why != Undeletable::None) {
      refusals += (refusals.empty() ? "" : "\n") + ListedFolder + row.name + ": " + UndeletableText(why);
      continue;
    }
    DoomedEntry d;
    d.name = row.name;
    d.path = ListedFolder + row.name;
    d.isFile = isFile;
    const uint32_t attributes = fs::GetAttributes(d.path);
    d.isLink = !isFile && attributes != fs::kInvalidAttributes && (attributes & fs::kAttrReparsePoint) != 0;
    doomed.push_back(std::move(d));
  }
  activateWindow();
  if (!refusals.empty()) services_.dialogs.ShowError("以下项目不会删除：\n" + refusals, kDeleteCaption);
  if (doomed.empty()) return;
  const QString before = ZhuanTai->text();
  bool anyFolder = false;
  for (const DoomedEntry& d : doomed) anyFolder = anyFolder || !d.isFile;
  // What the folders hold, counted beside the window before the question (Esc stops the count;
  // the question then says what was counted so far).
  if (anyFolder) {
    WindowProgress counting;
    BusyScope busy(this, FileTabControls(), btnCancelWork);
    try {
      RunInBackground(
          counting,
          [&] {
            for (DoomedEntry& d : doomed)
              if (!d.isFile && !d.isLink && !counting.StopRequested())
                d.tally = TallyFolder(d.path, &counting);
          },
          [&](const WorkSnapshot& s) {
            ShowWorkProgress(Gauge1, ZhuanTai, QString::fromUtf8("正在统计"), s);
          });
    } catch (const std::exception& e) {
      qCDebug(lcFileOps, "counting what the folders hold failed, asked without the count: %s", e.what());
    }
    ZhuanTai->setText(before);
  }
  const std::string question = QuestionText(toTrash ? kTrashQuestion : kDeleteQuestion, doomed);
  // Enter must not destroy a folder or several items: No is the default button there.
  const bool defaultNo = anyFolder || doomed.size() > 1;
  if (!(defaultNo ? services_.dialogs.AskYesNoDefaultNo(question, kDeleteCaption)
                  : services_.dialogs.AskYesNo(question, kDeleteCaption)))
    return;
  RemoveEntries(doomed, toTrash, before);
}

void TFormMain::RemoveEntries(const std::vector<DoomedEntry>& doomed, bool toTrash, const QString& before) {
  WindowProgress progress;
  std::size_t files = 0;
  for (const DoomedEntry& d : doomed)
    if (d.isFile) ++files;
  if (files == doomed.size()) progress.SetTotals(files, 0);
  std::vector<std::string> statuses;
  std::vector<std::string> failures;  // why each entry that stayed could not be removed
  std::vector<DoomedEntry> noTrash;   // what no trash could take, and why
  std::vector<std::string> noTrashReasons;
  std::set<std::string> trashes;  // where the trashed entries went
  std::size_t removed = 0;
  std::size_t reached = 0;
  std::string partlyFolder;  // the folder a stop left partly deleted
  uint64_t partlyRemoved = 0;
  bool failed = false;
  {
    BusyScope busy(this, FileTabControls(), btnCancelWork);
    try {
      RunInBackground(
          progress,
          [&] {
            for (const DoomedEntry& d : doomed) {
              if (progress.StopRequested()) break;
              ++reached;
              if (toTrash) {
                progress.Item(d.path);
                const TrashResult r = TrashEntry(d.path);
                statuses.push_back(TrashStatus(d.path, r.trashed));
                if (r.trashed) {
                  ++removed;
                  trashes.insert(r.where);
                } else if (r.noTrash) {
                  noTrash.push_back(d);
                  noTrashReasons.push_back(r.reason);
                } else {
                  failures.push_back(r.reason);
                }
                continue;
              }
              const DeleteResult r =
                  d.isFile ? DeleteListedFile(d.path, &progress) : DeleteFolderTree(d.path, &progress);
              statuses.push_back(d.isFile     ? DeleteFileStatus(d.path, r.gone)
                                 : r.Partly() ? DeletePartlyStatus(d.path, r.removed)
                                              : DeleteFolderStatus(d.path, r.gone));
              if (r.gone) ++removed;
              if (r.stopped && r.Partly()) {
                partlyFolder = d.path;
                partlyRemoved = r.removed;
              }
              for (const Failure& failure : r.failures) failures.push_back(FailureWords(failure));
            }
          },
          [&](const WorkSnapshot& s) {
            ShowWorkProgress(Gauge1, ZhuanTai, QString::fromUtf8(toTrash ? "正在移到回收站" : "正在删除"), s);
          });
    } catch (const std::exception& e) {
      qCDebug(lcFileOps, "delete ended with an error, without a message or a refresh: %s", e.what());
      failed = true;
    }
  }
  // The progress took the status line while the work ran; the outcome texts follow it.
  ZhuanTai->setText(before);
  for (const std::string& status : statuses) ZhuanTai->setText(QString::fromStdString(status));
  if (failed) return;  // ends without a message and without the refresh
  FileToolButton9Click();
  const bool stopped = progress.StopRequested();
  if (toTrash) {
    // The closing line says what went where, and what stayed.
    std::string summary = "已移到回收站 " + std::to_string(removed) + " 项";
    if (!trashes.empty()) {
      summary += "（";
      bool first = true;
      for (const std::string& trash : trashes) {
        summary += (first ? "" : "，") + trash;
        first = false;
      }
      summary += "）";
    }
    if (removed < doomed.size()) summary += "，未移动 " + std::to_string(doomed.size() - removed) + " 项";
    if (stopped) summary = "移到回收站已取消：" + summary + "，其余保持原样。";
    ZhuanTai->setText(QString::fromStdString(summary));
  } else if (stopped) {
    ZhuanTai->setText(QString::fromStdString(
        DeleteStoppedStatus(removed, doomed.size() - removed, partlyFolder, partlyRemoved)));
  }
  // The status line keeps its text; the reasons go into one error box.
  if (!failures.empty()) services_.dialogs.ShowError(FailureSummary(failures), kApplicationTitle);
  if (noTrash.empty() || stopped) return;
  // What no trash could take stays where it is until the user chooses the permanent delete.
  std::string offer = kNoTrashQuestion;
  for (std::size_t i = 0; i < noTrashReasons.size() && i < kNamesInQuestion; ++i)
    offer += "\n" + noTrashReasons[i];
  if (noTrashReasons.size() > kNamesInQuestion)
    offer += "\n……及其他 " + std::to_string(noTrashReasons.size() - kNamesInQuestion) + " 项";
  offer += "\n\n" + QuestionText(kNoTrashOffer, noTrash);
  if (!services_.dialogs.AskYesNoDefaultNo(offer, kDeleteCaption)) return;
  RemoveEntries(noTrash, false, ZhuanTai->text());
}

}  // namespace zelvo
