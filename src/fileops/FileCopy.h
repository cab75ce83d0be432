#pragma once

#include <string>

#include "common/Progress.h"
#include "common/WalkFailure.h"

namespace zelvo {

struct FileCopyResult {
  bool copied = false;
  bool stopped = false;  // the progress asked to stop; nothing was left behind
  std::string target;    // the name the copy was made under ("" when none)
  std::string reason;    // why it was not copied, with the path and the system's reason
  Failure failure;       // the same as a record, for the window's own words
};

// Copies the plain file `source` (a link is copied as the file it points at) under the first
// free name of the series `base`, 复件(1)base, 复件(2)base, ... in base's folder. The copy is
// written without a name and gets its name only once it is complete, never replacing anything: a
// name taken by a file moves on to the next number, a name taken by a folder fails. The copy keeps
// the source's last-write time and read-only attribute, never its set-user-ID and set-group-ID
// bits, and on POSIX its holes. Any read or write error, a short write included, fails and leaves nothing
// behind; so does a stop asked by `progress` (may be null), which hears of the bytes copied.
FileCopyResult CopyFileToFreeName(const std::string& source, const std::string& base,
                                  Progress* progress = nullptr);

}  // namespace zelvo
