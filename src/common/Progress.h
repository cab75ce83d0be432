#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

// What a long operation (paste, delete, cache emptying, picture analysis, repair, a large
// listing) tells as it goes, and how it is asked to stop. The core takes a `Progress*` that may be
// null; the window and zelvo-cli pass their own. The operation calls these on the thread it runs
// on, so an implementation that another thread reads must be thread-safe.
namespace zelvo {

class Progress {
 public:
  virtual ~Progress() = default;

  // The total, where it is cheap to know before the work starts (0 where it is not known).
  virtual void Total(uint64_t items, uint64_t bytes) {
    (void)items;
    (void)bytes;
  }
  // One entry (file, folder or link) is being handled now; its path.
  virtual void Item(std::string_view path) { (void)path; }
  // `bytes` more bytes of file content were handled (copied, or counted by a delete).
  virtual void Bytes(uint64_t bytes) { (void)bytes; }
  // True once the operation should stop. It is asked between entries and between the chunks of a
  // large file, so that a stop takes effect within a fraction of a second. A stopped operation
  // leaves no partial file under a real name and reports what it did not do.
  virtual bool StopRequested() const { return false; }
};

// A Progress whose stop flag another thread (the window's Cancel, a signal handler's flag) sets.
class StoppableProgress : public Progress {
 public:
  void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
  bool StopRequested() const override { return stop_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> stop_{false};
};

}  // namespace zelvo
