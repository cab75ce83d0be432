// The picture tab: the analysis of one folder, the extension repair, and the two ways back to
// the folder edit and the shell.
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <stdexcept>

#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "browser/FileTypeIcons.h"
#include "common/Text.h"
#include "finder/StrFuncs.h"
#include "pictures/ExtensionRepair.h"
#include "pictures/PictureScan.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

// Neither loop handles messages, but the gauge is repainted this often so that it moves.
constexpr qint64 kRepaintBudgetMs = 15;

// Sub-items of a file row.
enum FileColumn { kSizeColumn = 0, kTimeColumn = 1, kTypeColumn = 2, kPathColumn = 3 };

// Shows the progress of a loop over `count` items on the gauge: the maximum is count - 1 and the
// bar ends full. A gauge whose range would be empty gets the range 0..1 (Qt would show an
// endless busy bar for 0..0).
class GaugeProgress {
 public:
  GaugeProgress(QProgressBar* gauge, int count) : gauge_(gauge) {
    gauge_->setRange(0, std::max(count - 1, 1));
    clock_.start();
  }
  void At(int index) {
    gauge_->setValue(std::min(index, gauge_->maximum()));
    if (clock_.hasExpired(kRepaintBudgetMs)) {
      gauge_->repaint();
      clock_.start();
    }
  }
  void Done() { gauge_->setValue(gauge_->maximum()); }

 private:
  QProgressBar* gauge_;
  QElapsedTimer clock_;
};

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

}  // namespace

void TFormMain::btnFindPicTypeClick() {
  NormalizeSearchPaths();
  const std::string folder = PicDirectorPath->text().toStdString();
  if (TrimBlanks(folder).empty()) {
    PicFileListViewRows->Clear();  // nothing to analyse: never the current folder
    return;
  }
  std::unique_ptr<GaugeProgress> gauge;
  const PictureScan scan = AnalysePictureFolder(folder, [this, &gauge](int index, int count) {
    if (!gauge) gauge = std::make_unique<GaugeProgress>(Gauge3, count);
    gauge->At(index);
  });
  if (gauge) gauge->Done();
  std::vector<Row> rows;
  rows.reserve(scan.rows.size());
  for (const PictureRow& p : scan.rows) rows.push_back(MakeRow(p));
  PicFileListViewRows->Reset(std::move(rows));
  // Files that could not be read are marked "Error" in their rows; one box tells of them all.
  if (scan.unreadable > 0) ShowErrorBox(std::runtime_error(scan.ErrorText()));
}

void TFormMain::btnBatchRenameClick() {
  const int count = PicFileListViewRows->rowCount();
  if (count == 0) return;
  GaugeProgress gauge(Gauge3, count);
  for (int i = 0; i < count; ++i) {
    gauge.At(i);
    Row& row = PicFileListViewRows->At(i);
    if (row.subItems.size() <= kPathColumn) continue;  // a folder row
    const std::string renamed =
        RepairExtension(row.subItems[kPathColumn].toStdString(), row.subItems[kTypeColumn].toStdString());
    if (renamed.empty()) continue;
    // The row follows its file, so that a second repair does not try the old path again.
    const std::string name = TextAfterLast(renamed, kPathSep);
    row.caption = ToQ(name);
    row.listedName = row.caption;
    row.subItems[kPathColumn] = ToQ(renamed);
    row.imageIndex = PCfilepic(LowerExtension(name));
    PicFileListViewRows->RowChanged(i);
  }
  gauge.Done();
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
