#pragma once

#include <string>

// Moving an entry into the system's trash, from where the user can restore it: on POSIX the
// freedesktop.org trash layout (the home trash, or the trash at the top of the entry's own file
// system), on Windows the Recycle Bin.
namespace zelvo::fs {

enum class TrashOutcome {
  Trashed,   // the entry now lies in a trash, restorable
  NoTrash,   // no trash can take the entry (detail says why): nothing was changed
  NotFound,  // nothing of that name
  Failed,    // the system refused (error and detail say why); the entry stays where it was
};

struct TrashReport {
  TrashOutcome outcome = TrashOutcome::Failed;
  int error = 0;       // the system's error code, where one caused the outcome
  std::string detail;  // English words for a NoTrash or Failed outcome ("" otherwise)
  // Where the entry went: the trash folder (the one holding files/ and info/ on POSIX; the
  // Recycle Bin on Windows) and the name it got there.
  std::string trashFolder;
  std::string trashedName;
};

// Moves the entry `path` (absolute; a link is moved as the link) into the trash. Never copies,
// never deletes: where no trash on the entry's own file system can take it, nothing happens and
// the outcome is NoTrash.
TrashReport MoveToTrash(const std::string& path);

}  // namespace zelvo::fs
