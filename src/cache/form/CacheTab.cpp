/*
 * Keeps the found caches and the row model in step and counts folder sizes on one worker thread.
 * Find and Refresh stop any earlier count, rebuild or reset the rows, then start a new count. Each
 * tally is posted back to this object's thread, where a generation number drops results of a
 * stopped count.
 */
#include "cache/form/CacheTab.h"

#include <QLabel>
#include <QMetaObject>
#include <set>

#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "cache/CacheTexts.h"
#include "cache/RunningBrowsers.h"
#include "common/Text.h"
#include "platform/Processes.h"

namespace zelvo {
namespace {

// Asks the counting thread's walk to stop when the tab does.
class StopFlag final : public Progress {
 public:
  explicit StopFlag(const std::atomic<bool>& stop) : stop_(stop) {}
  bool StopRequested() const override { return stop_.load(std::memory_order_relaxed); }

 private:
  // A reference into the tab: the thread owning this flag is joined before the tab is destroyed.
  const std::atomic<bool>& stop_;
};

}  // namespace

CacheTab::CacheTab(RowModel* rows, QObject* parent) : QObject(parent), rows_(rows) {
  sorted_.setSourceModel(rows_);
  sorted_.setSortCaseSensitivity(Qt::CaseInsensitive);
}

bool CacheTab::SortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  // The files (column 3) and size (column 4) columns sort by the counts; a row not yet counted
  // comes first.
  const int column = left.column();
  if (column == 3 || column == 4) {
    // The indices are source rows used as entries_ indices, so rows and entries_ must keep the
    // same order.
    const Entry& a = tab_.entries_.at(static_cast<std::size_t>(left.row()));
    const Entry& b = tab_.entries_.at(static_cast<std::size_t>(right.row()));
    if (a.counted != b.counted) return !a.counted;
    return column == 3 ? a.tally.files < b.tally.files : a.tally.bytes < b.tally.bytes;
  }
  return QSortFilterProxyModel::lessThan(left, right);
}

CacheTab::~CacheTab() {
  StopCounting();
}

std::string CacheTab::ProfileText(const BrowserCache& cache) {
  // "Work" with folder "Profile 3" gives "Work (Profile 3)"; an empty or equal name gives "Profile
  // 3".
  if (cache.profileName.empty() || cache.profileName == cache.profile) return cache.profile;
  return cache.profileName + " (" + cache.profile + ")";
}

std::string CacheTab::Label(const BrowserCache& cache) {
  std::string label = BrowserDisplayName(cache.browser);
  if (!cache.profile.empty()) label += " " + ProfileText(cache);
  return label + " " + CacheKindText(cache.kind);
}

void CacheTab::Find(const CacheRoots& roots, QLabel* status) {
  // Needed before StartCounting: assigning a new thread to a still joinable counter_ would
  // terminate the program.
  StopCounting();
  summary_ = status;
  // A folder found again keeps its tick.
  std::set<std::string> ticked;
  // Ticks are remembered by path before the entries are cleared.
  for (int row : TickedRows()) ticked.insert(entries_.at(static_cast<std::size_t>(row)).cache.path);
  entries_.clear();
  for (BrowserCache& cache : FindBrowserCaches(roots)) entries_.push_back({std::move(cache), {}, false, {}});
  CheckRunning();
  std::vector<Row> rows(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    rows[i].listedName = ToQ(entries_[i].cache.path);
    rows[i].checked = ticked.contains(entries_[i].cache.path);
  }
  rows_->Reset(std::move(rows));
  // After Reset every row is filled anew, its counts shown as "...".
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) ShowRow(i);
  if (summary_) summary_->setText(QString::fromUtf8("正在统计缓存文件夹的大小..."));
  StartCounting();
  // With no caches found AllCounted is already true, so the summary reports 0 at once.
  ShowSummary();
}

void CacheTab::ShowSummary() {
  if (!summary_ || !AllCounted()) return;
  uint64_t bytes = 0;
  for (const Entry& e : entries_) bytes += e.tally.bytes;
  summary_->setText(QString::fromUtf8("找到 ") + QString::number(entries_.size()) +
                    QString::fromUtf8(" 个缓存文件夹, 共 ") + ToQ(FormatSize(bytes)));
  // Cleared so later counts, as after Refresh, leave the status alone.
  summary_ = nullptr;
}

void CacheTab::Refresh() {
  summary_ = nullptr;
  StopCounting();
  CheckRunning();
  for (Entry& e : entries_) e.counted = false;
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) ShowRow(i);
  StartCounting();
}

void CacheTab::CheckRunning() {
  const std::vector<ProcessInfo> processes = UserProcesses();
  for (Entry& e : entries_) e.inUse = WhyInUse(e.cache, processes);
}

void CacheTab::StopCounting() {
  stop_.store(true);
  if (counter_.joinable()) counter_.join();
  // Cleared after the join so the next thread starts unstopped; the generation bump voids results
  // the old thread already queued.
  stop_.store(false);
  ++generation_;
}

std::vector<int> CacheTab::TickedRows() const {
  std::vector<int> ticked;
  // The source model is walked, not the sorted view, so the numbers index entries_.
  for (int i = 0; i < rows_->rowCount(); ++i)
    if (rows_->At(i).checked) ticked.push_back(i);
  return ticked;
}

bool CacheTab::AllCounted() const {
  for (const Entry& e : entries_)
    if (!e.counted) return false;
  return true;
}

void CacheTab::ShowRow(int row) {
  const Entry& e = entries_.at(static_cast<std::size_t>(row));
  Row& r = rows_->At(row);
  r.caption = ToQ(BrowserDisplayName(e.cache.browser));
  r.subItems = {ToQ(ProfileText(e.cache)),
                ToQ(CacheKindText(e.cache.kind)),
                e.counted ? ToQ(FormatThousands(e.tally.files)) : QStringLiteral("..."),
                e.counted ? ToQ(FormatSize(e.tally.bytes)) : QStringLiteral("..."),
                e.inUse.empty() ? QString() : QString::fromUtf8("正在运行,不会清空"),
                ToQ(e.cache.path)};
  rows_->RowChanged(row);
}

void CacheTab::StartCounting() {
  std::vector<std::string> paths;
  // The thread works on its own copy of the paths and never reads entries_.
  for (const Entry& e : entries_) paths.push_back(e.cache.path);
  const uint64_t generation = generation_;
  counter_ = std::thread([this, paths = std::move(paths), generation] {
    StopFlag stop(stop_);
    for (std::size_t i = 0; i < paths.size() && !stop.StopRequested(); ++i) {
      const FolderTally tally = TallyFolder(paths[i], &stop);
      // A tally cut short by a stop is dropped rather than shown.
      if (stop.StopRequested()) return;
      QMetaObject::invokeMethod(
          this,
          [this, i, tally, generation] {
            // Runs on this object's thread; a generation that moved on means StopCounting ran
            // since, so the tally belongs to an older list.
            if (generation != generation_ || i >= entries_.size()) return;
            entries_[i].tally = tally;
            entries_[i].counted = true;
            ShowRow(static_cast<int>(i));
            ShowSummary();
          },
          Qt::QueuedConnection);
    }
  });
}

}  // namespace zelvo
