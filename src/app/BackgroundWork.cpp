#include "app/BackgroundWork.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <exception>
#include <thread>

namespace zelvo {
namespace {

// The progress of the work under way; only the window's thread reads and writes this pointer.
WindowProgress* running = nullptr;

}  // namespace

void WindowProgress::Total(uint64_t items, uint64_t bytes) {
  if (totalsFixed_.load(std::memory_order_relaxed)) return;
  totalItems_.store(items, std::memory_order_relaxed);
  totalBytes_.store(bytes, std::memory_order_relaxed);
}

void WindowProgress::SetTotals(uint64_t items, uint64_t bytes) {
  totalItems_.store(items, std::memory_order_relaxed);
  totalBytes_.store(bytes, std::memory_order_relaxed);
  totalsFixed_.store(true, std::memory_order_relaxed);
}

void WindowProgress::Item(std::string_view path) {
  items_.fetch_add(1, std::memory_order_relaxed);
  // The latest name is kept, so that the window names the entry being handled when it looks
  // (a large file copied after many small ones, not the first small one after its last look).
  // While the window reads the name the walk does not wait for it: that one name is skipped.
  const std::unique_lock<std::mutex> lock(currentMutex_, std::try_to_lock);
  if (lock.owns_lock()) current_.assign(path);
}

void WindowProgress::Bytes(uint64_t bytes) {
  bytes_.fetch_add(bytes, std::memory_order_relaxed);
}

WorkSnapshot WindowProgress::Snapshot() const {
  WorkSnapshot s;
  s.items = items_.load(std::memory_order_relaxed);
  s.bytes = bytes_.load(std::memory_order_relaxed);
  s.totalItems = totalItems_.load(std::memory_order_relaxed);
  s.totalBytes = totalBytes_.load(std::memory_order_relaxed);
  s.stopRequested = StopRequested();
  const std::lock_guard<std::mutex> lock(currentMutex_);
  s.current = current_;
  return s;
}

bool RunInBackground(WindowProgress& progress, const std::function<void()>& work,
                     const std::function<void(const WorkSnapshot&)>& tick) {
  if (running != nullptr) return false;
  running = &progress;

  QEventLoop loop;
  QTimer timer;
  timer.setInterval(kWorkTickMs);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    if (tick) tick(progress.Snapshot());
  });
  std::exception_ptr failure;
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    finished.store(true);
    // Queued: it runs once the loop below is executing, even if the work ended before it began.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  timer.start();
  loop.exec();
  timer.stop();
  // The loop also ends when the application quits: then the work is asked to stop, and waited for.
  if (!finished.load()) progress.RequestStop();
  worker.join();
  running = nullptr;
  if (tick) tick(progress.Snapshot());
  if (failure) std::rethrow_exception(failure);
  return true;
}

bool BackgroundWorkRunning() {
  return running != nullptr;
}

void StopBackgroundWork() {
  if (running != nullptr) running->RequestStop();
}

}  // namespace zelvo
