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

// Counts the folder `folder` through the read walk (WalkTree: several folders read at once, by
// handle, the open handles bounded and the cost linear whatever the depth; a folder met a second
// time through a bind mount is counted once). Links are counted as entries and never followed.
// `progress` (may be null) hears of each entry and may stop the count. This is also the count
// that a question before deleting a folder can show (its entries and bytes).
FolderTally TallyFolder(const std::string& folder, Progress* progress);

}  // namespace zelvo
