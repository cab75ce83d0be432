#pragma once

#include <cstddef>
#include <functional>

// Work on the items of a list done by several threads at once, handed back one item after the
// other in the list's order: for reads that wait on the disk (a file's first bytes), where
// several requests in flight make a cold disk answer sooner.
namespace zelvo {

// Calls work(i) for the items i = 0 .. count-1, on up to `threads` threads at once and at most
// `ahead` items ahead of the item handed back last, and take(i) on the calling thread for
// i = 0, 1, 2, ... in order, each once work(i) has returned. take() returning false ends it all:
// no further item is begun, and those under way are finished (and not taken) before the call
// returns. With one thread, each work(i) runs on the calling thread just before take(i).
// work() must not throw; it may run on any thread, and must touch only what item i owns.
void DoInOrder(std::size_t count, int threads, std::size_t ahead,
               const std::function<void(std::size_t)>& work, const std::function<bool(std::size_t)>& take);

}  // namespace zelvo
