#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Progress.h"
#include "common/WalkFailure.h"

namespace zelvo {

// How a delete ended.
struct DeleteResult {
  bool gone = false;     // the folder (or file) is gone
  bool stopped = false;  // the progress asked to stop: what was not reached yet stays
  uint64_t removed = 0;  // entries removed inside the folder (files, links, folders), and the
                         // folder or file itself when gone
  // Every entry that stayed for a reason of its own, with its path and the system's reason
  // (as records: the English line of one is "deleting '/a/b' failed: Operation not
  // permitted"), in the order met; the refusal, when the
  // delete was refused.
  std::vector<Failure> failures;
  // Why it is not gone: the refusal, or the first entry that could not be deleted with the
  // system's reason. "" when gone or only stopped.
  std::string reason;
  Failure failure;  // the same as a record, for the window's own words

  // True when the folder is not gone but some of what it held is.
  bool Partly() const { return !gone && removed > 0; }
  operator bool() const { return gone; }
};

// Deletes the folder `folder` (with or without a trailing separator) with everything in it; gone
// tells whether the folder itself is gone at the end. A place that WhyNotDeletable refuses
// (".", "..", a file-system root, home and above) is refused before anything is touched. Entries
// are deleted in the order the file system gives them; read-only, hidden and system entries are
// cleared first where that is needed, through the entry's own handle and only while it is still
// what the walk saw. An entry that cannot be deleted stays with its reason, and so does every
// folder above it; the walk goes on with the rest. Another mounted file system met inside is
// never entered: the folder it is mounted on stays, and that is a failure. A link met inside is
// removed as a link, its target untouched; a `folder` that is itself a link loses only the link.
// The walk works relative to the folders it holds open, never re-resolves a path, keeps its way
// down on a stack of its own (any depth ends, in time linear in the entries), holds a bounded
// number of folders open, and never changes the process's current directory. `progress` (may be
// null) hears of each entry and is asked between entries whether to stop.
DeleteResult DeleteFolderTree(const std::string& folder, Progress* progress = nullptr);

// Deletes the file (or link) `path` of a file row: clears its read-only, hidden and system
// attributes where the delete needs it, deletes it, and tells whether no file of that name is
// left (a file that is already gone counts as deleted; a folder that now stands there does not).
DeleteResult DeleteListedFile(const std::string& path, Progress* progress = nullptr);

}  // namespace zelvo
