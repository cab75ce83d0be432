// The large-file tab: the search with its Stop button, the result list, and the two search edits'
// trailing-separator rule that the picture tab shares. The search runs on a worker thread
// (RunInBackground) while the window stays alive; found files join the list as they are found.
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "app/BackgroundWork.h"
#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "app/WorkControls.h"
#include "browser/FileTypeIcons.h"
#include "browser/ScanLine.h"
#include "common/Text.h"
#include "finder/FindMaxFiles.h"
#include "finder/form/FoundRows.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

// The gauge's maximum while a folder is walked: it is full from that folder's 50th file on.
constexpr int kGaugeFolderMaximum = 50;

std::string TextOf(const QLineEdit* edit) {
  return edit->text().toStdString();
}

// A value above the gauge's maximum shows as a full bar.
void SetGauge(QProgressBar* gauge, int value) {
  gauge->setValue(std::min(value, gauge->maximum()));
}

// The running count of found files, written on the gauge.
void ShowFoundCount(QProgressBar* gauge, std::size_t found) {
  gauge->setFormat(QString::fromUtf8("已找到 %1 个文件").arg(found));
  gauge->setTextVisible(true);
}

// What the walk on the worker thread tells the window's thread: the files found since the
// window last looked, the gauge's state, and the stop request (Stop, Esc, closing the window).
class SearchEvents final : public FindMaxFilesEvents {
 public:
  explicit SearchEvents(const WindowProgress& progress) : progress_(progress) {}
  void FolderOpened(const std::string&) override { opened_.store(true, std::memory_order_relaxed); }
  void EntrySeen() override {}
  void FileCounted(int count) override { counted_.store(count, std::memory_order_relaxed); }
  bool ShouldStop() override { return progress_.StopRequested(); }
  void FoundFile(const EntryRecord& found) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    found_.push_back(found);
  }

  // The files found since the last call, in the walk's order.
  std::vector<EntryRecord> TakeFound() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(found_, {});
  }
  bool FolderWasOpened() const { return opened_.load(std::memory_order_relaxed); }
  // The files counted in the folder being walked; -1 until the first file was examined.
  int Counted() const { return counted_.load(std::memory_order_relaxed); }

 private:
  const WindowProgress& progress_;
  std::atomic<bool> opened_{false};
  std::atomic<int> counted_{-1};
  std::mutex mutex_;
  std::vector<EntryRecord> found_;
};

}  // namespace

void TFormMain::NormalizeSearchPaths() {
  for (QLineEdit* edit : {EditFilePath, PicDirectorPath}) {
    const std::string text = TextOf(edit);
    const std::string normalized = WithTrailingSeparator(text);
    if (normalized != text) edit->setText(QString::fromStdString(normalized));
  }
}

void TFormMain::BtnFindMaxFileClick() {
  // A search or any other long work keeps the worker to itself.
  if (Searching || BackgroundWorkRunning()) return;
  NormalizeSearchPaths();
  MaxFilelistRows->Clear();
  const auto idle = [this] {
    BtnFindMaxFile->setEnabled(true);
    btnStop->setEnabled(false);
  };
  int32_t threshold = 0;
  try {
    threshold = StrToInt32(TextOf(edtMaxMB));
  } catch (...) {
    idle();  // the error box follows; the buttons must not stay in the searching state
    throw;
  }
  const std::string folder = TextOf(EditFilePath);
  if (TrimBlanks(folder).empty()) {
    idle();  // nothing to search: never the current folder, never the root
    return;
  }

  StopSearch = 0;
  Searching = true;
  ShowFoundCount(Gauge2, 0);
  // Back to idle however the walk ends, an exception included.
  struct EndOfSearch {
    TFormMain* form;
    ~EndOfSearch() {
      form->Searching = false;
      form->BtnFindMaxFile->setEnabled(true);
      form->btnStop->setEnabled(false);
    }
  } endOfSearch{this};
  // While the walk runs, the search's own controls and the other tabs' work buttons take no input;
  // Stop and Esc ask the walk to stop.
  BtnFindMaxFile->setEnabled(false);
  btnStop->setEnabled(true);
  std::vector<QWidget*> locked{edtMaxMB, edtExclude, EditFilePath};
  for (QWidget* button : JobButtons())
    if (button != BtnFindMaxFile && button != btnStop) locked.push_back(button);
  const BusyScope busy(this, std::move(locked), nullptr);

  WalkOptions walk;
  walk.exclude = NamePatterns::FromList(TextOf(edtExclude));
  WindowProgress progress;
  SearchEvents events(progress);
  std::size_t shown = 0;
  std::vector<EntryRecord> found;
  RunInBackground(
      progress, [&] { found = FindLargeFiles(folder, kAnyExtension, threshold, events, walk); },
      [&](const WorkSnapshot&) {
        if (events.FolderWasOpened() && Gauge2->maximum() != kGaugeFolderMaximum)
          Gauge2->setMaximum(kGaugeFolderMaximum);
        if (const int counted = events.Counted(); counted >= 0) SetGauge(Gauge2, counted);
        std::vector<EntryRecord> fresh = events.TakeFound();
        if (fresh.empty()) return;
        std::vector<Row> rows;
        rows.reserve(fresh.size());
        for (EntryRecord& f : fresh) rows.push_back(FoundFileRow(std::move(f)));
        shown += rows.size();
        MaxFilelistRows->Append(std::move(rows));
        ShowFoundCount(Gauge2, shown);
      });
  std::vector<Row> rows;
  rows.reserve(found.size());
  for (EntryRecord& f : found) rows.push_back(FoundFileRow(std::move(f)));
  if (progress.StopRequested()) StopSearch = 1;  // Esc stops the search as Stop does
  // The rows shown as they were found make way for the whole result at once.
  MaxFilelistRows->Reset(std::move(rows));
  ShowFoundTotals();
  SetGauge(Gauge2, 100);
}

void TFormMain::btnStopClick() {
  // Start comes back only once the walk has returned (the search ends by enabling it).
  if (!Searching) BtnFindMaxFile->setEnabled(true);
  btnStop->setEnabled(false);
  StopSearch = 1;
  if (Searching) StopBackgroundWork();
}

void TFormMain::spSkinButton1Click() {
  const std::string text = TrimBlanks(TextOf(EditFilePath));
  const std::size_t sep = text.rfind(kPathSep);
  if (sep == std::string::npos) return;  // no folder in the text: nothing to open
  services_.shell.Open(text.substr(0, sep + 1));
}

void TFormMain::MaxFilelistDblClick() {
  const QModelIndexList selected = MaxFilelist->selectionModel()->selectedRows();
  if (selected.isEmpty()) return;
  if (const EntryRecord* found = FoundRecordOf(MaxFilelistRows->At(selected.front().row())))
    EditFilePath->setText(ToQ(found->name));
}

}  // namespace zelvo
