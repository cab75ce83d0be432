#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "common/Progress.h"

// Long work off the window's thread: paste, delete, cache emptying, the picture analysis and
// repair, large listings. The core runs on a worker thread and reports through a Progress; the
// window's thread goes on repainting and answering input meanwhile, and shows the progress.
namespace zelvo {

// What the window shows of a running operation.
struct WorkSnapshot {
  uint64_t items = 0;       // entries handled so far
  uint64_t bytes = 0;       // bytes handled so far
  uint64_t totalItems = 0;  // 0 where the total is not known
  uint64_t totalBytes = 0;  // 0 where the total is not known
  std::string current;      // the entry handled last
  bool stopRequested = false;
};

// The Progress that a window operation hands to the core: counters the worker writes and the
// window's thread reads, and the stop flag that Cancel and Esc set.
class WindowProgress final : public Progress {
 public:
  void Total(uint64_t items, uint64_t bytes) override;
  void Item(std::string_view path) override;
  void Bytes(uint64_t bytes) override;
  bool StopRequested() const override { return stop_.load(std::memory_order_relaxed); }

  void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
  WorkSnapshot Snapshot() const;
  // Totals that the window knows better than each core call does (the sum over several entries):
  // set before the work starts, later Total() calls of the core leave them as they are.
  void SetTotals(uint64_t items, uint64_t bytes);

 private:
  std::atomic<uint64_t> items_{0};
  std::atomic<uint64_t> bytes_{0};
  std::atomic<uint64_t> totalItems_{0};
  std::atomic<uint64_t> totalBytes_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> totalsFixed_{false};
  mutable std::mutex currentMutex_;
  std::string current_;
};

// How often `tick` runs while the work goes on.
inline constexpr int kWorkTickMs = 50;

// Runs `work` on a worker thread and returns when it has ended, rethrowing an exception that
// escaped it. Until then the calling (window) thread handles its events in a local event loop,
// so the window repaints and answers input, and `tick` is called on it every kWorkTickMs (and
// once at the end) with the progress so far. `work` must not touch any widget; the caller
// disables the controls that could interfere while it runs.
// Only one runs at a time: a call while another runs does nothing and returns false.
bool RunInBackground(WindowProgress& progress, const std::function<void()>& work,
                     const std::function<void(const WorkSnapshot&)>& tick);

// True while a RunInBackground call is under way.
bool BackgroundWorkRunning();
// Asks the running work, if any, to stop (Cancel buttons, Esc, closing the window).
void StopBackgroundWork();

}  // namespace zelvo
