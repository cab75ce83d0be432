// What the large-file tab does with the files it found: to the trash or deleted for good (the
// ticked rows, or with none ticked the selected row), exported as CSV, summed per extension.
#include <QDialog>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "app/BackgroundWork.h"
#include "app/ListTicks.h"
#include "app/Logging.h"
#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "app/WorkControls.h"
#include "common/Text.h"
#include "fileops/FailureTexts.h"
#include "fileops/FolderDelete.h"
#include "fileops/StatusTexts.h"
#include "fileops/Trash.h"
#include "finder/ExtensionSummary.h"
#include "finder/FoundFilesCsv.h"
#include "finder/StrFuncs.h"
#include "finder/form/FoundRows.h"
#include "platform/Fs.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

// At most this many file names are listed in a question; the rest are given only as a count.
constexpr std::size_t kNamesInQuestion = 5;

// "1,234,567 字节（1.2 MB）".
std::string SizeText(uint64_t bytes) {
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
  std::string text = FormatThousands(bytes) + " 字节";
  // Below 1024 bytes only the byte count is shown. From there the value is divided by 1024 until
  // it is under 1024 or reaches TB: 1,572,864 bytes give 1536 KB, then 1.5 MB.
  if (bytes < 1024) return text;
  double value = static_cast<double>(bytes) / 1024;
  int unit = 0;
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.1f %s", value, kUnits[unit]);
  return text + "（" + shown + "）";
}

// One found file an action takes: its row, its path, and its size as it is now.
struct FoundFile {
  int row = -1;
  std::string path;
  uint64_t bytes = 0;
};

// Each chosen row's listed path, with its size read again now. A file that cannot be examined
// keeps 0 bytes but is still taken, so it counts in the question and in the attempt.
std::vector<FoundFile> FilesOfRows(const RowModel& rows, const std::vector<int>& numbers) {
  std::vector<FoundFile> files;
  for (const int row : numbers) {
    FoundFile f;
    f.row = row;
    f.path = FromQ(rows.At(row).listedName);
    fs::EntryInfo info;
    if (fs::Stat(f.path, info, false)) f.bytes = info.size;
    files.push_back(std::move(f));
  }
  return files;
}

std::string NamesText(const std::vector<FoundFile>& files) {
  std::string text;
  for (std::size_t i = 0; i < files.size() && i < kNamesInQuestion; ++i)
    text += "\n" + TextAfterLast(files[i].path, kPathSep);
  // Seven files, for instance, list five names and then "……及其他 2 个".
  if (files.size() > kNamesInQuestion)
    text += "\n……及其他 " + std::to_string(files.size() - kNamesInQuestion) + " 个";
  return text;
}

void ShowOnGauge(QProgressBar* gauge, const std::string& text) {
  gauge->setFormat(ToQ(text));
  gauge->setTextVisible(true);
}

}  // namespace

void TFormMain::FoundFilesToTrashClick() {
  RemoveFoundFiles(true);
}

void TFormMain::FoundFilesDeleteClick() {
  RemoveFoundFiles(false);
}

void TFormMain::RemoveFoundFiles(bool toTrash) {
  // Nothing happens while a search or any other background work holds the worker.
  if (Searching || BackgroundWorkRunning()) return;
  std::vector<FoundFile> chosen = FilesOfRows(*MaxFilelistRows, ChosenRows(*MaxFilelist, *MaxFilelistRows));
  if (chosen.empty()) return;
  uint64_t total = 0;
  for (const FoundFile& f : chosen) total += f.bytes;
  const std::string heading =
      toTrash ? "确定要把这些文件移到回收站吗？" : "确定要永久删除这些文件吗？永久删除后不能恢复。";
  const std::string question = heading + "\n\n共 " + std::to_string(chosen.size()) + " 个文件，" +
                               SizeText(total) + "：" + NamesText(chosen);
  // For several files the question defaults to No; a single file gets the plain yes/no question.
  if (!(chosen.size() > 1 ? services_.dialogs.AskYesNoDefaultNo(question, kDeleteCaption)
                          : services_.dialogs.AskYesNo(question, kDeleteCaption)))
    return;

  WindowProgress progress;
  progress.SetTotals(chosen.size(), 0);
  std::set<int> gone;
  uint64_t goneBytes = 0;
  std::vector<std::string> failures;
  std::vector<FoundFile> noTrash;
  std::vector<std::string> noTrashReasons;
  // Each file ends up in one of three places: gone (its row and chosen size recorded), noTrash
  // (kept with its reason for the permanent-delete offer) or failures. The stop request is checked
  // before each file, so files after a stop are left untouched and not reported.
  const auto removeAll = [&](const std::vector<FoundFile>& files, bool trash) {
    for (const FoundFile& f : files) {
      if (progress.StopRequested()) break;
      progress.Item(f.path);
      if (trash) {
        const TrashResult r = TrashEntry(f.path);
        if (r.trashed) {
          gone.insert(f.row);
          goneBytes += f.bytes;
        } else if (r.noTrash) {
          noTrash.push_back(f);
          noTrashReasons.push_back(r.reason);
        } else {
          failures.push_back(r.reason);
        }
        continue;
      }
      const DeleteResult r = DeleteListedFile(f.path, &progress);
      if (r.gone) {
        gone.insert(f.row);
        goneBytes += f.bytes;
      } else if (!r.stopped && !r.reason.empty()) {
        failures.push_back(r.reason);
      }
    }
  };
  // RunInBackground runs removeAll on the worker, and each snapshot writes the items done out of
  // this pass's file count on the gauge, e.g. "正在删除 3/7".
  const auto run = [&](const std::vector<FoundFile>& files, bool trash) {
    BusyScope busy(this, {MaxFilelist, BtnFindMaxFile}, btnCancelWork);
    RunInBackground(
        progress, [&] { removeAll(files, trash); },
        [&](const WorkSnapshot& s) {
          ShowOnGauge(Gauge2, std::string(trash ? "正在移到回收站" : "正在删除") + " " +
                                  std::to_string(s.items) + "/" + std::to_string(files.size()));
        });
  };
  run(chosen, toTrash);
  // gone and goneBytes gather both passes, so the trash pass's share is taken now. With 5 chosen,
  // 3 trashed and 2 deleted after the offer, gone ends at 5 and deleted comes to 5 − 3 = 2.
  const std::size_t trashed = toTrash ? gone.size() : 0;
  const uint64_t trashedBytes = toTrash ? goneBytes : 0;
  // What no trash could take stays until the user agrees to its permanent delete.
  if (toTrash && !noTrash.empty() && !progress.StopRequested()) {
    std::string offer = "以下文件无法移到回收站，仍留在原处：";
    // Only the first kNamesInQuestion reasons are listed; NamesText then names the files
    // themselves.
    for (std::size_t i = 0; i < noTrashReasons.size() && i < kNamesInQuestion; ++i)
      offer += "\n" + noTrashReasons[i];
    offer += "\n\n要永久删除它们吗？永久删除后不能恢复。" + NamesText(noTrash);
    // The second pass shares progress, gone and failures with the first, so its results join the
    // same counts.
    if (services_.dialogs.AskYesNoDefaultNo(offer, kDeleteCaption)) run(noTrash, false);
  }
  const std::size_t deleted = gone.size() - trashed;
  const uint64_t deletedBytes = goneBytes - trashedBytes;

  // The rows of the files that went leave the list; the others keep their ticks.
  std::vector<Row> kept;
  // gone holds the row numbers taken when the files were chosen, so the list is rebuilt by index
  // without the removed rows.
  for (int i = 0; i < MaxFilelistRows->rowCount(); ++i)
    if (!gone.count(i)) kept.push_back(MaxFilelistRows->At(i));
  MaxFilelistRows->Reset(std::move(kept));

  // The sizes are those the files had when they were chosen, counted for the files that went.
  std::string status;
  if (trashed)
    status += "已移到回收站 " + std::to_string(trashed) + " 个文件，共 " + SizeText(trashedBytes) +
              "，清空回收站后释放";
  if (deleted) {
    if (!status.empty()) status += "；";
    status += "已删除 " + std::to_string(deleted) + " 个文件，释放 " + SizeText(deletedBytes);
  }
  if (status.empty()) status = "没有移走任何文件";
  // Files that were stopped, declined for permanent delete or failed all count as not moved.
  if (gone.size() < chosen.size())
    status += "；未移走 " + std::to_string(chosen.size() - gone.size()) + " 个";
  if (progress.StopRequested()) status = "已取消：" + status;
  ShowOnGauge(Gauge2, status);
  // The status is shown first; the failure texts then come together in one error box.
  if (!failures.empty()) ShowErrorBox(std::runtime_error(FailureSummary(failures)));
}

// Each row's path is examined again, so size, time and link flag are those of the file now, not of
// the search.
std::vector<EntryRecord> TFormMain::FoundRecords() const {
  std::vector<EntryRecord> records;
  for (const Row& row : MaxFilelistRows->Rows()) {
    EntryRecord r;
    r.name = FromQ(row.listedName);
    // A file gone since the search has no size or time left to give: it is left out.
    fs::EntryInfo info;
    if (!fs::Stat(r.name, info, false)) continue;
    r.bytes = info.size;
    r.mtime = info.mtime;
    r.link = info.IsLink();
    records.push_back(std::move(r));
  }
  return records;
}

void TFormMain::ShowFoundTotals() {
  uint64_t total = 0;
  // The sizes the search found, exact to the byte.
  for (const EntryRecord& r : zelvo::FoundRecords(*MaxFilelistRows)) total += r.bytes;
  // The count is the list's row count, so a row without a record counts as a file but adds no
  // bytes.
  ShowOnGauge(Gauge2,
              "已找到 " + std::to_string(MaxFilelistRows->rowCount()) + " 个文件，共 " + SizeText(total));
}

void TFormMain::FoundFilesExportClick() {
  if (MaxFilelistRows->rowCount() == 0) return;
  const std::string path = services_.dialogs.AskSaveFile("导出CSV", "大文件列表.csv", "CSV (*.csv)");
  // An empty answer ends the export with nothing written.
  if (path.empty()) return;
  const std::vector<EntryRecord> records = FoundRecords();
  const std::string csv = FoundFilesCsv(records, CsvReader::Spreadsheet);
  // Written beside the target and put in its place only once complete.
  QSaveFile file(ToQ(path));
  // Any failing step throws with the file's error text, and without commit QSaveFile leaves the
  // target as it was.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()) ||
      !file.commit())
    throw std::runtime_error("导出CSV失败：" + path + "：" + FromQ(file.errorString()));
  std::string status = "已导出 " + std::to_string(records.size()) + " 个文件到 " + path;
  // Rows whose file could not be examined are missing from records; the difference is reported as
  // files that no longer exist.
  const std::size_t gone = static_cast<std::size_t>(MaxFilelistRows->rowCount()) - records.size();
  if (gone) status += "（" + std::to_string(gone) + " 个文件已不存在，未导出）";
  ShowOnGauge(Gauge2, status);
}

void TFormMain::FoundFilesSummaryClick() {
  const std::vector<ExtensionTotal> totals = SummariseByExtension(FoundRecords());
  // The dialog is parented to the window and deleted when closed; the model and view are parented
  // to the dialog and go with it.
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("ExtensionSummary"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QString::fromUtf8("按扩展名汇总"));
  auto* rows = new RowModel({QString::fromUtf8("扩展名"), QString::fromUtf8("文件数"),
                             QString::fromUtf8("大小(字节)"), QString::fromUtf8("占比")},
                            false, dialog);
  rows->SetColumnKinds({ColumnKind::Text, ColumnKind::Number, ColumnKind::Number, ColumnKind::Number});
  std::vector<Row> list;
  for (const ExtensionTotal& t : totals) {
    Row r;
    r.caption = ToQ(t.extension.empty() ? std::string("(无扩展名)") : t.extension);
    char share[16];
    // share is a fraction, shown as a percentage to one decimal: 0.256 gives "25.6%".
    std::snprintf(share, sizeof share, "%.1f", t.share * 100);
    r.subItems = {ToQ(FormatThousands(t.count)), ToQ(FormatThousands(t.bytes)),
                  ToQ(std::string(share) + "%")};
    list.push_back(std::move(r));
  }
  rows->Reset(std::move(list));
  auto* view = new QTableView(dialog);
  view->setObjectName(QStringLiteral("ExtensionSummaryList"));
  view->setModel(rows);
  // Largest first until a header click sorts by that column.
  view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  view->horizontalHeader()->setSortIndicatorShown(true);
  view->setSortingEnabled(true);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(view);
  dialog->resize(420, 300);
  dialog->show();
}

}  // namespace zelvo
