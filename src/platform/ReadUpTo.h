#pragma once

#include <cstddef>

// The read loop of the platform bodies: reads until `n` bytes are in `buffer` or the content
// ends. `read(p, count)` gives the bytes it read, 0 at the end, or -1 on a failure.
namespace zelvo::fs::detail {

template <class Read>
long long ReadUpTo(Read&& read, void* buffer, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const long long r = read(static_cast<char*>(buffer) + got, n - got);
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<long long>(got);
}

}  // namespace zelvo::fs::detail
