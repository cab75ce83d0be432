#pragma once

#include <cstdint>
#include <string>

#include "common/Progress.h"

// How many files a folder holds at every depth, and how many bytes they take.
namespace zelvo {

struct FolderTally {
  uint64_t files = 0;    // every entry that is not a folder (links counted, never followed)
  uint64_t bytes = 0;    // the sizes of the plain files
  bool complete = true;  // false when a folder could not be read or the count was stopped
};

// Counts the folder `folder`. Links are counted as entries and never followed; the open
// folders stay few whatever the depth (a folder's names are read and it is closed before its
// sub-folders are counted). `progress` (may be null) hears of each entry and may stop the count.
FolderTally TallyFolder(const std::string& folder, Progress* progress);

}  // namespace zelvo
