#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/EntryRecord.h"

namespace zelvo {

// The found files of one extension.
struct ExtensionTotal {
  std::string extension;  // lower case with its dot (".iso"); "" for names without one
  uint64_t count = 0;
  uint64_t bytes = 0;
  double share = 0;  // of all the found files' bytes, 0..1 (0 when they hold none)
};

// The found files (records of the large-file walk, full paths) summed per extension: the part
// of the name after its last dot, ASCII letters in lower case, so that ".ISO" and ".iso" are one
// (a name whose only dot starts it, such as ".bashrc", has none). Largest total first; equal
// totals by extension.
std::vector<ExtensionTotal> SummariseByExtension(const std::vector<EntryRecord>& found);

// How the summary names an extension: "(none)" for "".
std::string ExtensionLabel(const std::string& extension);

}  // namespace zelvo
