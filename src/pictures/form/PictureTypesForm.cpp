// The picture tab: the analysis of one folder, the extension repair, and the two ways back to
// the folder edit and the shell. The analysis and the repair run on a worker thread while the
// window stays alive, with their progress in Gauge3 and the status label, and Cancel (or Esc).
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "app/BackgroundWork.h"
#include "app/FailureWords.h"
#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "app/WorkControls.h"
#include "browser/FileTypeIcons.h"
#include "common/Text.h"
#include "finder/StrFuncs.h"
#include "pictures/ExtensionRepair.h"
#include "pictures/PictureScan.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

// Sub-items of a file row.
enum FileColumn { kSizeColumn = 0, kTimeColumn = 1, kTypeColumn = 2, kPathColumn = 3 };

// How many "old → new" lines the repair's question shows.
constexpr std::size_t kNamesShown = 5;

// The status label's text while no work has said anything.
const char kPictureHint[] = "可以修复没用正确扩展名的图片文件";

Row MakeRow(const PictureRow& p) {
  Row row;
  row.caption = ToQ(p.name);
  row.listedName = row.caption;
  row.imageIndex = p.imageIndex;
  if (p.folder)
    row.subItems = {QStringLiteral(" "), ToQ(p.time)};
  else
    row.subItems = {ToQ(p.sizeText), ToQ(p.time), ToQ(p.type), ToQ(p.path)};
  return row;
}

// Sets a gauge to `done` of `total` items; the maximum is total - 1 as the classic gauge had, and
// a range that would be empty becomes 0..1 (Qt shows an endless busy bar for 0..0).
void SetGauge(QProgressBar* gauge, uint64_t done, uint64_t total) {
  gauge->setRange(0, std::max(static_cast<int>(std::min<uint64_t>(total, 1u << 30)) - 1, 1));
  gauge->setValue(static_cast<int>(std::min<uint64_t>(done, static_cast<uint64_t>(gauge->maximum()))));
}

// One planned rename of the repair: the file row of the analysis, and where it is in the list.
struct PlannedRepair {
  std::size_t scanRow = 0;
  std::string oldName;
  std::string newName;
};

std::string NameOfPath(const std::string& path) {
  return TextAfterLast(path, kPathSep);
}

// How many skipped files the repair's report names before it sums up the rest.
constexpr std::size_t kSkippedShown = 10;

// One file the repair left as it was, and why, in the report's words.
struct Skipped {
  std::string name;
  std::string why;
};

// Why the repair left the file at `path` as it was, from its outcome.
std::string SkippedWhy(const RepairOutcome& out, const std::string& path) {
  switch (out.result) {
    case RepairResult::TargetTaken:
      return "已存在同名的“" + NameOfPath(out.target) + "”，不会替换它";
    case RepairResult::Changed:
    case RepairResult::Failed: {
      // What stands there now, to say which change it was.
      fs::EntryInfo now;
      if (!fs::Stat(path, now, false)) return "分析之后它已被移走或删除";
      if (out.result == RepairResult::Failed) return "改名失败：" + ErrorWords(out.error);
      if (now.IsLink()) return "它现在是一个链接，链接不会被改名";
      if (now.IsDirectory()) return "它现在是一个文件夹";
      return "分析之后它已被另一个文件替换或改变";
    }
    case RepairResult::NotDue:
    case RepairResult::Renamed:
      break;
  }
  return "无法确定它的类型";
}

// The report after a repair that left files as they were: each named with why.
std::string SkippedReport(const std::vector<Skipped>& skipped) {
  std::string text = "以下 " + std::to_string(skipped.size()) + " 个文件没有修改后缀名：";
  for (std::size_t i = 0; i < skipped.size() && i < kSkippedShown; ++i)
    text += "\n" + skipped[i].name + "：" + skipped[i].why;
  if (skipped.size() > kSkippedShown)
    text += "\n……另有 " + std::to_string(skipped.size() - kSkippedShown) + " 个";
  return text;
}

}  // namespace

std::vector<QWidget*> TFormMain::PictureJobButtons() const {
  return {btnFindPicType, btnBatchRename, PicCancel};
}

void TFormMain::SetPictureWorkRunning(bool running) {
  for (QWidget* w : std::initializer_list<QWidget*>{btnFindPicType, btnBatchRename, PicDirectorPath,
                                                    spSkinButton2, PicClassicOnly, PicFileListView})
    w->setEnabled(!running);
  PicCancel->setEnabled(running);
}

void TFormMain::ShowPictureProgress(const WorkSnapshot& s, const QString& doing) {
  SetGauge(Gauge3, s.items, s.totalItems);
  QString text = doing + QStringLiteral(" %1 / %2").arg(s.items).arg(s.totalItems);
  if (!s.current.empty()) text += QStringLiteral("：") + ToQ(NameOfPath(s.current));
  spSkinLabel1->setText(text);
}

void TFormMain::PicCancelClick() {
  StopBackgroundWork();
}

void TFormMain::btnFindPicTypeClick() {
  if (BackgroundWorkRunning()) return;
  NormalizeSearchPaths();
  const std::string folder = PicDirectorPath->text().toStdString();
  if (TrimBlanks(folder).empty()) {
    PicFileListViewRows->Clear();  // nothing to analyse: never the current folder
    PicTypeCounts->clear();
    PictureAnalysis.reset();
    return;
  }
  const PicDetection detection = PicClassicOnly->isChecked() ? PicDetection::Classic : PicDetection::Extended;
  PicFileListViewRows->Clear();
  PicTypeCounts->clear();
  PictureAnalysis.reset();
  SetGauge(Gauge3, 0, 0);
  auto scan = std::make_unique<PictureScan>();
  WindowProgress progress;
  SetPictureWorkRunning(true);
  std::optional<JobScope> job(std::in_place, JobButtons(), PictureJobButtons());
  try {
    RunInBackground(
        progress, [&] { *scan = AnalysePictureFolder(folder, {}, detection, &progress); },
        [this](const WorkSnapshot& s) { ShowPictureProgress(s, QStringLiteral("正在分析")); });
  } catch (...) {
    SetPictureWorkRunning(false);
    throw;
  }
  job.reset();
  SetPictureWorkRunning(false);

  std::vector<Row> rows;
  rows.reserve(scan->rows.size());
  for (const PictureRow& p : scan->rows) rows.push_back(MakeRow(p));
  PicFileListViewRows->Reset(std::move(rows));
  PicTypeCounts->setText(ToQ(TypeSummary(*scan)));
  if (scan->stopped) {
    spSkinLabel1->setText(QStringLiteral("分析已取消：已分析 %1 个文件，未分析 %2 个文件")
                              .arg(scan->typedCount)
                              .arg(scan->fileCount - scan->typedCount));
  } else {
    SetGauge(Gauge3, 1, 1);
    spSkinLabel1->setText(QString::fromUtf8(kPictureHint));
  }
  const int unreadable = scan->unreadable;
  std::string errorText = FailureWords(scan->firstFailure);
  if (unreadable > 1)
    errorText = std::to_string(unreadable) + " 个文件无法读取，已标为“Error”。第一个：" + errorText;
  PictureAnalysis = std::move(scan);
  // Files that could not be read are marked "Error" in their rows; one box tells of them all.
  if (unreadable > 0) services_.dialogs.ShowError(errorText, kApplicationTitle);
}

void TFormMain::btnBatchRenameClick() {
  if (BackgroundWorkRunning()) return;
  const int count = PicFileListViewRows->rowCount();
  if (count == 0 || !PictureAnalysis) return;
  PictureScan& scan = *PictureAnalysis;

  // The rows to repair: the ticked ones when any is ticked, else all.
  bool anyTicked = false;
  for (const Row& row : PicFileListViewRows->Rows()) anyTicked = anyTicked || row.checked;
  std::unordered_map<std::string, std::size_t> scanRowOfPath;
  for (std::size_t i = 0; i < scan.rows.size(); ++i)
    if (!scan.rows[i].folder) scanRowOfPath.emplace(scan.rows[i].path, i);
  std::vector<PlannedRepair> plan;
  std::vector<Skipped> skipped;  // chosen files that keep their names, with why
  for (const Row& row : PicFileListViewRows->Rows()) {
    if (row.subItems.size() <= kPathColumn || (anyTicked && !row.checked))
      continue;  // a folder row, or not chosen
    const auto found = scanRowOfPath.find(row.subItems[kPathColumn].toStdString());
    if (found == scanRowOfPath.end()) continue;
    const PictureRow& p = scan.rows[found->second];
    const std::string target = RepairedPath(p.path, p.type);
    if (target.empty() || !p.identified) continue;
    if (fs::Exists(target)) {
      skipped.push_back({p.name, "已存在同名的“" + NameOfPath(target) + "”，不会替换它"});
      continue;
    }
    plan.push_back({found->second, p.name, NameOfPath(target)});
  }
  if (plan.empty()) {
    SetGauge(Gauge3, 1, 1);
    spSkinLabel1->setText(QStringLiteral("没有需要修复后缀名的文件"));
    if (!skipped.empty()) services_.dialogs.ShowInformation(SkippedReport(skipped), kApplicationTitle);
    return;
  }

  std::string question = "将修改 " + std::to_string(plan.size()) + " 个文件的后缀名：\n";
  for (std::size_t i = 0; i < plan.size() && i < kNamesShown; ++i)
    question += plan[i].oldName + " \u2192 " + plan[i].newName + "\n";
  if (plan.size() > kNamesShown) question += "……\n";
  question += "\n是否继续？";
  if (!services_.dialogs.AskYesNo(question, kApplicationTitle)) return;

  std::vector<RepairOutcome> outcomes;
  outcomes.reserve(plan.size());
  WindowProgress progress;
  progress.Total(plan.size(), 0);
  SetGauge(Gauge3, 0, plan.size());
  SetPictureWorkRunning(true);
  std::optional<JobScope> job(std::in_place, JobButtons(), PictureJobButtons());
  try {
    RunInBackground(
        progress,
        [&] {
          for (const PlannedRepair& p : plan) {
            if (progress.StopRequested()) break;
            const PictureRow& row = scan.rows[p.scanRow];
            progress.Item(row.path);
            outcomes.push_back(RepairRow(scan, row));
          }
        },
        [this](const WorkSnapshot& s) { ShowPictureProgress(s, QStringLiteral("正在修复")); });
  } catch (...) {
    SetPictureWorkRunning(false);
    throw;
  }
  job.reset();
  SetPictureWorkRunning(false);

  // The rows follow their files, so that a second repair does not try the old paths again.
  std::unordered_map<std::string, int> listRowOfPath;
  for (int i = 0; i < count; ++i) {
    const Row& row = PicFileListViewRows->At(i);
    if (row.subItems.size() > kPathColumn) listRowOfPath.emplace(row.subItems[kPathColumn].toStdString(), i);
  }
  int renamed = 0;
  int kept = 0;
  std::string firstProblem;
  for (std::size_t k = 0; k < outcomes.size(); ++k) {
    PictureRow& p = scan.rows[plan[k].scanRow];
    const RepairOutcome& out = outcomes[k];
    if (out.result != RepairResult::Renamed) {
      skipped.push_back({p.name, SkippedWhy(out, p.path)});
      if (kept++ == 0) firstProblem = p.path + "：" + skipped.back().why;
      continue;
    }
    ++renamed;
    const auto listed = listRowOfPath.find(p.path);
    p.name = NameOfPath(out.target);
    p.path = out.target;
    p.imageIndex = PCfilepic(LowerExtension(p.name));
    if (listed == listRowOfPath.end()) continue;
    Row& row = PicFileListViewRows->At(listed->second);
    row.caption = ToQ(p.name);
    row.listedName = row.caption;
    row.subItems[kPathColumn] = ToQ(p.path);
    row.imageIndex = p.imageIndex;
    PicFileListViewRows->RowChanged(listed->second);
  }
  const int notDone = static_cast<int>(plan.size() - outcomes.size());
  QString status =
      notDone > 0 ? QStringLiteral("修复已取消：已修改 %1 个文件，未处理 %2 个文件").arg(renamed).arg(notDone)
                  : QStringLiteral("修复完成：已修改 %1 个文件").arg(renamed);
  if (kept > 0) status += QStringLiteral("，%1 个未修改（%2）").arg(kept).arg(ToQ(firstProblem));
  spSkinLabel1->setText(status);
  if (notDone == 0) SetGauge(Gauge3, 1, 1);
  // The files that kept their names are named, each with why, in one report.
  if (!skipped.empty()) services_.dialogs.ShowInformation(SkippedReport(skipped), kApplicationTitle);
}

void TFormMain::PicFileListViewDblClick() {
  const QModelIndexList selected = PicFileListView->selectionModel()->selectedRows();
  if (selected.isEmpty()) return;
  PicDirectorPath->setText(PicDirectorPath->text() + PicFileListViewRows->At(selected.front().row()).caption);
}

void TFormMain::spSkinButton2Click() {
  const std::string target = TrimBlanks(PicDirectorPath->text().toStdString());
  if (target.empty()) return;
  services_.shell.Open(target);
}

}  // namespace zelvo
