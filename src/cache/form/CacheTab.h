#pragma once

#include <QObject>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cache/BrowserCaches.h"
#include "cache/FolderTally.h"

namespace zelvo {

class RowModel;

// The list of the cache tab below its two classic rows: every cache folder found, one row each
// (check box, browser, profile, kind, files, size, state, folder). The sizes are counted on a
// thread of their own, so that the window stays responsive; each row shows its count as soon as
// it is known.
class CacheTab : public QObject {
  Q_OBJECT

 public:
  struct Entry {
    BrowserCache cache;
    FolderTally tally;
    bool counted = false;
    std::string inUse;  // why the browser is taken to be running; "" when it is not
  };

  CacheTab(RowModel* rows, QObject* parent);
  ~CacheTab() override;

  // Finds the caches below `roots`, shows them unticked, and starts counting them.
  void Find(const CacheRoots& roots);
  // Looks again whether each browser runs, and counts every folder again.
  void Refresh();
  // Stops the counting and waits for its thread.
  void StopCounting();

  const std::vector<Entry>& Entries() const { return entries_; }
  // The rows whose check box is ticked, in list order.
  std::vector<int> TickedRows() const;
  // True once every folder has been counted.
  bool AllCounted() const;
  // "Chrome Default 缓存": what a row is called in the notices.
  static std::string Label(const BrowserCache& cache);

 private:
  void ShowRow(int row);
  void StartCounting();
  void CheckRunning();

  RowModel* rows_;
  std::vector<Entry> entries_;
  std::thread counter_;
  std::atomic<bool> stop_{false};
  uint64_t generation_ = 0;
};

}  // namespace zelvo
