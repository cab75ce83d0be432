#pragma once

#include <string>

namespace zelvo {

// True when another open file holds a record lock (fcntl, POSIX or open-file-description) on
// the regular file at `path`, as Firefox's ".parentlock" is held while it runs. The file is
// opened without following a link and without waiting, and only asked: no lock is taken.
// Windows has no such locks on these files: false.
bool FileLockedByOther(const std::string& path);

}  // namespace zelvo
