#pragma once

#include <QObject>
#include <QSortFilterProxyModel>

class QLabel;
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

  // Finds the caches below `roots` (again: new ones appear, gone ones go, a folder found again
  // keeps its tick), checks which browsers run, and starts counting them; `status` says so, and
  // once all are counted, how many were found and how much they hold.
  void Find(const CacheRoots& roots, QLabel* status);
  // Looks again whether each browser runs, and counts every folder again.
  void Refresh();
  // Stops the counting and waits for its thread.
  void StopCounting();

  const std::vector<Entry>& Entries() const { return entries_; }
  // The rows whose check box is ticked, in list order.
  std::vector<int> TickedRows() const;
  // True once every folder has been counted.
  bool AllCounted() const;
  // "Chrome Work (Profile 3) 缓存": what a row is called in the notices.
  static std::string Label(const BrowserCache& cache);
  // The profile as the list shows it: the name the user gave it (Local State), its folder name
  // beside it ("Work (Profile 3)"); the folder name alone where the browser keeps no name.
  static std::string ProfileText(const BrowserCache& cache);
  // The rows as the list shows them: sorted by the column whose header was clicked, the number
  // of files and the size as numbers.
  QSortFilterProxyModel* Sorted() { return &sorted_; }

 private:
  void ShowRow(int row);
  void ShowSummary();
  void StartCounting();
  void CheckRunning();

  class SortModel : public QSortFilterProxyModel {
   public:
    explicit SortModel(const CacheTab& tab) : tab_(tab) {}

   protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

   private:
    const CacheTab& tab_;
  };

  RowModel* rows_;
  SortModel sorted_{*this};
  std::vector<Entry> entries_;
  std::thread counter_;
  std::atomic<bool> stop_{false};
  uint64_t generation_ = 0;
  QLabel* summary_ = nullptr;  // shows the summary of the first count, then nothing more
};

}  // namespace zelvo
