#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Progress.h"
#include "common/WalkFailure.h"
#include "platform/Fs.h"

// The walk that removes what a folder holds, shared by the delete and the cache emptying.
namespace zelvo {

// How the walk treats what it meets.
struct RemovalRules {
  // Read-only files stay as they are (and so does every folder above one); otherwise their
  // read-only attribute is cleared where the removal needs it.
  bool keepReadOnlyFiles = false;
  // Each folder's read-only, hidden and system attributes are cleared before it is opened;
  // otherwise only where opening or removing it needs it.
  bool clearFoldersFirst = false;
};

// What the walk did.
struct RemovalTally {
  uint64_t removed = 0;  // entries removed: files, links, folders
  uint64_t left = 0;     // entries that stayed: those that failed or were kept, and the folders holding them
  // Every entry that stayed for a reason of its own, with its path and the system's reason, in
  // the order met ("deleting '/a/b' failed: Operation not permitted"). A read-only file kept by
  // the rules is not among them, nor a folder that stayed only because it holds what stayed.
  std::vector<Failure> failures;
  bool stopped = false;  // the progress asked to stop: what was not reached yet stays
  bool ended = false;    // the walk could not go on (a folder could not be taken up again)

  bool Complete() const { return left == 0 && !stopped && !ended; }
};

// Removes everything inside the open folder `top`, whose path (for messages and the progress)
// is `topPath`, at every depth; `top` itself stays. Every entry is tried whatever happened to
// the ones before it: an entry that cannot be removed stays with its reason, and so does every
// folder above it. A link is removed as a link, its target untouched; another mounted file
// system met inside is never entered (the folder it is mounted on stays, as a failure); an
// entry that changed its kind since it was listed is removed as what it is now, or left with its
// reason when its attributes would have to change. The walk keeps its way down on a stack of its
// own, not on the machine's: trees of any depth end, in time linear in their entries, holding a
// bounded number of folders open. `progress` (may be null) hears of each entry and is asked
// between entries whether to stop.
void RemoveContents(fs::WalkFolder& top, const std::string& topPath, const RemovalRules& rules,
                    Progress* progress, RemovalTally& tally);

// Removes the entry `name` of `folder` that is not a folder, which the walk saw as `kind` (a
// file, link, pipe, ...), clearing its read-only attribute where that is needed (unless the rules
// keep read-only files). Counts it in `tally`; an entry already gone counts for nothing.
// `path` names it in a failure.
void RemoveEntry(fs::WalkFolder& folder, const std::string& name, fs::EntryType kind, const std::string& path,
                 const RemovalRules& rules, RemovalTally& tally);

}  // namespace zelvo
