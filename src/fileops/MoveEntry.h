#pragma once

#include <string>

#include "common/Progress.h"

// Moving one entry of the copy list (a cut) into a folder: a rename where source and target lie
// on one file system, otherwise a copy, after whose completion the source is removed.
namespace zelvo {

enum class MoveOutcome {
  Moved,       // the entry stands in the target folder and is gone from its old place
  Missing,     // the entry names nothing that exists (or no absolute path): skipped
  SameFolder,  // the entry already lies in the target folder: nothing to do
  IntoItself,  // a folder would go into itself or a folder inside it: nothing written
  NameTaken,   // the target folder holds something of that name: nothing written
  Changed,     // the entry changed between the look at it and the rename: nothing moved
  Stopped,     // the progress asked to stop: the source is whole (see copyLeft)
  CopyFailed,  // the copy to the other file system is not complete: the source is whole
  SourceKept,  // the copy is complete, but the source could not be removed (completely)
  Failed,      // the system refused before anything was written
};

struct MoveResult {
  MoveOutcome outcome = MoveOutcome::Missing;
  bool renamed = false;   // moved by a rename (one file system)
  bool copyLeft = false;  // an incomplete copy of a folder stays in the target (Stopped, CopyFailed)
  std::string target;     // the path in the target folder (a folder ends in the separator)
  int error = 0;          // the system's error code where one tells why
  // Why it is not Moved, with the paths and the system's reason (zelvo-cli prints it).
  std::string reason;

  bool Handled() const { return outcome != MoveOutcome::Missing; }
};

// Moves `entry` into `targetFolder` (absolute, ending in the separator) under the same name. An
// entry that ends in the separator names a folder, any other a file or link, as the copy list
// writes them. A link is moved as the link it is. The source and the target folder are held open
// and the entry is renamed only while it is the entry that was looked at. Between file systems
// a folder's tree or a file is copied first (a folder copy never merges into an existing one)
// and the source is removed only once its copy is complete. `progress` (may be null) hears of
// entries and bytes and may stop the move before the source is touched.
MoveResult MoveEntry(const std::string& entry, const std::string& targetFolder, Progress* progress = nullptr);

}  // namespace zelvo
