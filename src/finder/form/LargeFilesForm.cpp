// The large-file tab: the search with its Stop button, the result list, and the two search edits'
// trailing-separator rule that the picture tab shares.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <utility>

#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "app/WorkControls.h"
#include "browser/FileTypeIcons.h"
#include "browser/ScanLine.h"
#include "common/Text.h"
#include "finder/FindMaxFiles.h"
#include "finder/StrFuncs.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

// How long the walk may run before the window handles its pending messages again: short enough
// for the window to feel alive and for Stop to act at once, long enough to cost the walk nothing.
constexpr qint64 kPumpBudgetMs = 15;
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

// One row of MaxFilelist from a found-file line.
Row FoundFileRow(std::string_view line) {
  const ScanLine parts = SplitScanLine(line);
  const std::string rest(parts.rest);
  Row row;
  const std::string name = TextAfterLast(rest, kPathSep);
  row.caption = ToQ(name);
  row.subItems = {ToQ(SizeField(parts.rest)), ToQ(parts.time), ToQ(rest)};
  row.imageIndex = PCfilepic(LowerExtension(name));
  row.listedName = ToQ(NameField(parts.rest));
  return row;
}

}  // namespace

void TFormMain::NormalizeSearchPaths() {
  for (QLineEdit* edit : {EditFilePath, PicDirectorPath}) {
    const std::string text = TextOf(edit);
    const std::string normalized = WithTrailingSeparator(text);
    if (normalized != text) edit->setText(QString::fromStdString(normalized));
  }
}

void TFormMain::BtnFindMaxFileClick() {
  // A stopped walk that is still unwinding keeps the search to itself.
  if (Searching) return;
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
  BtnFindMaxFile->setEnabled(false);
  btnStop->setEnabled(true);
  // Back to idle however the walk ends, an exception included.
  struct EndOfSearch {
    TFormMain* form;
    ~EndOfSearch() {
      form->Searching = false;
      form->BtnFindMaxFile->setEnabled(true);
      form->btnStop->setEnabled(false);
    }
  } endOfSearch{this};
  // The walk pumps the window's events: the other tabs' work waits until it has ended.
  const JobScope job(JobButtons(), {BtnFindMaxFile, btnStop});

  const std::vector<std::string> lines = FindMaxFiles(folder, kAnyExtension, threshold);
  std::vector<Row> rows;
  rows.reserve(lines.size());
  for (const std::string& line : lines) rows.push_back(FoundFileRow(line));
  // The rows shown as they were found make way for the whole result at once (a walk that
  // failed half-way would still show what it had found).
  MaxFilelistRows->Reset(std::move(rows));
  ShowFoundTotals();
  SetGauge(Gauge2, 100);
}

void TFormMain::btnStopClick() {
  // Start comes back only once the walk has returned (the search ends by enabling it).
  if (!Searching) BtnFindMaxFile->setEnabled(true);
  btnStop->setEnabled(false);
  StopSearch = 1;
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
  const Row& row = MaxFilelistRows->At(selected.front().row());
  if (row.subItems.size() < 3) return;
  // The path stands behind the first "|" of the path column (a POSIX name may hold "|").
  const std::string rest = row.subItems[2].toStdString();
  EditFilePath->setText(ToQ(NameField(rest)));
}

std::vector<std::string> TFormMain::FindMaxFiles(const std::string& Folder, const std::string& Ext,
                                                 int32_t Threshold) {
  // Drives Gauge2 and keeps the window responsive: pending messages are handled whenever the
  // time budget has run out (Stop among them), and StopSearch is read after every entry.
  class WindowEvents final : public FindMaxFilesEvents {
   public:
    explicit WindowEvents(TFormMain& form) : form_(form) {
      Pump();
      clock_.start();
    }
    void FolderOpened(const std::string&) override {
      if (form_.Gauge2->maximum() != kGaugeFolderMaximum) form_.Gauge2->setMaximum(kGaugeFolderMaximum);
    }
    void EntrySeen() override {
      if (clock_.hasExpired(kPumpBudgetMs)) {
        if (counted_ >= 0) SetGauge(form_.Gauge2, counted_);
        ShowFound();
        Pump();
        clock_.start();
      }
    }
    // Found files are shown in the list at the next pump, with their running count.
    void Found(const std::string& line) override { found_.push_back(FoundFileRow(line)); }
    // The gauge is only painted when messages are handled, so the count is shown then.
    void FileCounted(int count) override { counted_ = count; }
    bool ShouldStop() override { return form_.StopSearch == 1; }

   private:
    static void Pump() { QCoreApplication::processEvents(); }
    void ShowFound() {
      if (found_.empty()) return;
      shown_ += found_.size();
      form_.MaxFilelistRows->Append(std::exchange(found_, {}));
      ShowFoundCount(form_.Gauge2, shown_);
    }
    TFormMain& form_;
    std::vector<Row> found_;
    std::size_t shown_ = 0;
    QElapsedTimer clock_;
    int counted_ = -1;  // until the first file is examined, the gauge keeps its last value
  };
  WindowEvents events(*this);
  return zelvo::FindMaxFiles(Folder, Ext, Threshold, events);
}

}  // namespace zelvo
