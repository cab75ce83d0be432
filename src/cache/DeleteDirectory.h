#pragma once

#include <string>

#include "common/Progress.h"

// Emptying a browser cache folder. The folder's path is free text that the user can edit, and
// the delete button asks no question, so a text that does not name a real cache folder is
// refused and nothing is deleted.
namespace zelvo {

enum class CacheRefusal {
  None,            // the folder may be emptied
  Empty,           // the text is empty or holds only blanks and control characters
  ChromeNotFound,  // the text is the "Chrome was not found" notice, not a path
  NotAbsolute,     // the text is not an absolute path
  IsLink,          // the path itself is a symbolic link or junction
  NoSuchFolder,    // no folder of that name exists
  VolumeRoot,      // a drive or file-system root
  Home,            // the user's home folder or a folder above it
};

// Why the folder `dir` may not be emptied, or CacheRefusal::None.
CacheRefusal WhyRefused(const std::string& dir);

// The reason shown to the user for a refusal ("" for None).
std::string RefusalText(CacheRefusal refusal);

// Empties the folder `dir` (with or without a trailing separator) at every depth, without
// removing the folder itself. First the read-only, hidden and system attributes of each folder
// are cleared. Files are deleted as they are: a read-only file stays, and so does every folder
// above it. Links met inside are removed as links, never followed. Every entry is tried whatever
// happened to the ones before, and nothing is reported. Returns false, having deleted nothing,
// when the folder is refused (see WhyRefused); true otherwise. `progress` (may be null) hears of
// each entry and may stop the emptying between entries: what was not reached stays.
bool DeleteDirectory(const std::string& dir, Progress* progress = nullptr);

}  // namespace zelvo
