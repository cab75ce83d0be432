#pragma once

#include <string>

namespace zelvo {

struct FileCopyResult {
  bool copied = false;
  std::string target;  // the name the copy was made under ("" when none was claimed)
};

// Copies the content of the plain file `source` under the first free name of the series
// `base`, 复件(1)base, 复件(2)base, ... in base's folder. Each name is claimed by creating it
// exclusively, so a file that appears meanwhile is never overwritten: a name taken by a file
// moves on to the next number, a name taken by anything else (a folder) fails. The source is
// opened for reading only. The new file carries the time of the copy and no special attributes.
// Any read or write error, a short write included, fails and removes the partial copy.
FileCopyResult CopyFileToFreeName(const std::string& source, const std::string& base);

}  // namespace zelvo
