#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Progress.h"
#include "common/WalkFailure.h"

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
  Home,            // an account's home folder or a folder above it
  DotName,         // the path's last part is "." or ".."
  StandardFolder,  // a standard folder of the user (Desktop, Documents, ...)
  SystemFolder,    // a system folder or a folder inside one on the same file system
  KeptFolder,      // /opt, /srv, /var, Program Files, ProgramData, the program's folder, or above
  Unknown,         // where the folder lies could not be found out
};

// Why the folder `dir` may not be emptied, or CacheRefusal::None: the text names no folder, a
// link, or a place that may not be deleted (see WhyNotDeletable). This is the walk's own guard;
// the window and zelvo-cli ask the whole question of emptying first (see WhyNotEmptied).
CacheRefusal WhyRefused(const std::string& dir);

// The reason shown to the user for a refusal ("" for None).
std::string RefusalText(CacheRefusal refusal);

// How an emptying ended.
struct EmptyResult {
  CacheRefusal refusal = CacheRefusal::None;  // refused: nothing was touched
  bool stopped = false;                       // the progress asked to stop
  uint64_t left = 0;                          // entries that stayed (files, links, folders)
  uint64_t removed = 0;                       // entries removed (files, links, folders)
  // Every entry that stayed for a reason other than being read-only (or holding a read-only
  // file), with the path and the system's reason, in the order met.
  std::vector<Failure> failures;
  // The first of them as its English line; "" when none.
  std::string reason;
  Failure failure;  // the first of them as a record, for the window's own words

  // True unless refused, as the cache tab has always read it.
  operator bool() const { return refusal == CacheRefusal::None; }
};

// Empties the folder `dir` (with or without a trailing separator) at every depth, without
// removing the folder itself. First the read-only, hidden and system attributes of each folder
// are cleared. Files are deleted as they are: a read-only file stays, and so does every folder
// above it. Links met inside are removed as links, never followed. Another mounted file system
// met inside is never entered: the folder it is mounted on stays, as a failure. Every entry is
// tried whatever happened to the ones before. The walk works relative to the folders it holds
// open, keeps its way down on a stack of its own (any depth ends, in time linear in the
// entries) and holds a bounded number of folders open. Attributes are changed through the
// entry's own handle, only while it is still the folder the walk saw. A refused folder (see
// WhyRefused) is not touched. `progress` (may be null) hears of each entry and is asked between entries
// whether to stop.
EmptyResult DeleteDirectory(const std::string& dir, Progress* progress = nullptr);

}  // namespace zelvo
