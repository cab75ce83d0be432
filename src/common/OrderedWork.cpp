/*
 * Pool threads claim items in index order under one mutex, but never more than `ahead` past the
 * count already taken. The calling thread waits for done[i] in order and calls take(i). `stop`,
 * set when take() fails or after the last item, wakes the pool so the threads can end before the
 * join.
 */
#include "common/OrderedWork.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zelvo {

void DoInOrder(std::size_t count, int threads, std::size_t ahead,
               const std::function<void(std::size_t)>& work, const std::function<bool(std::size_t)>& take) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      work(i);
      if (!take(i)) return;
    }
    return;
  }
  // An `ahead` of 0 is raised to 1, so at least the next item can begin.
  if (ahead < 1) ahead = 1;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<char> done(count, 0);
  std::size_t next = 0;   // the next item to begin
  std::size_t taken = 0;  // the items handed back so far
  bool stop = false;
  std::vector<std::thread> pool;
  const std::size_t width = std::min<std::size_t>(static_cast<std::size_t>(threads), count);
  for (std::size_t t = 0; t < width; ++t) {
    pool.emplace_back([&] {
      std::unique_lock<std::mutex> lock(mutex);
      for (;;) {
        // With ahead 4 and taken 2, items up to index 5 may begin.
        changed.wait(lock, [&] { return stop || next >= count || next < taken + ahead; });
        if (stop || next >= count) return;
        const std::size_t i = next++;
        lock.unlock();
        work(i);
        lock.lock();
        done[i] = 1;
        changed.notify_all();
      }
    });
  }
  for (std::size_t i = 0; i < count; ++i) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return done[i] != 0; });
    }
    const bool goOn = take(i);
    {
      const std::lock_guard<std::mutex> lock(mutex);
      taken = i + 1;
      stop = !goOn;
    }
    changed.notify_all();
    if (!goOn) break;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex);
    // Threads still waiting at the ahead limit need `stop` to leave their wait.
    stop = true;
  }
  changed.notify_all();
  for (std::thread& t : pool) t.join();
}

}  // namespace zelvo
