#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/Progress.h"
#include "common/WalkFailure.h"

namespace zelvo {

// What a folder copy could not do. Nothing of it stops the copy.
struct TreeCopyReport {
  std::vector<std::string> skippedLinks;  // links the platform would not recreate (source paths)
  std::size_t failedFiles = 0;            // files (and pipes, devices) not copied
  std::size_t unreadableFolders = 0;      // source folders that could not be read (made empty)
  std::size_t failedFolders = 0;          // target folders that could not be made
  std::size_t skippedSelf = 0;            // the copy itself met inside the source (left empty)
  bool stopped = false;                   // the progress asked to stop: the rest was not copied
  // The first thing that went wrong, with the path and the system's reason ("copying 'a' into
  // 'b' failed: No space left on device"); "" when nothing did.
  std::string reason;
  Failure failure;  // the same as a record, for the window's own words

  // True when everything was copied.
  bool Complete() const {
    return !stopped && failedFiles == 0 && unreadableFolders == 0 && failedFolders == 0 &&
           skippedLinks.empty();
  }
};

// Copies the contents of the folder `source`, at every depth, into the folder `target`, which
// is created with its missing parents. Either path may end in the separator or not. Files keep
// their last-write times and attributes; a file that already exists at the target is left as it
// is. A link met inside is recreated as a link, never followed. Each file appears under its name
// only once it is complete. A folder that cannot be read completely counts as unreadable. The
// walk works relative to the folders it holds open (source and target), holds a bounded number
// of them at any depth, and never changes the process's current directory. `progress` (may be
// null) hears of each entry and the bytes copied, and is asked between entries and between the
// chunks of a large file whether to stop.
void CopyFolderTree(const std::string& source, const std::string& target, TreeCopyReport& report,
                    Progress* progress = nullptr);

// True when `place` is the folder `folder` itself or lies somewhere inside it, however either
// is reached (links, other spellings).
bool IsSameOrInside(const std::string& place, const std::string& folder);

enum class FolderPasteStatus {
  Pasted,
  Missing,            // no folder of that name
  IntoItself,         // the target folder is the source or lies inside it: nothing written
  Unreadable,         // the source folder cannot be read: nothing written
  TargetUnavailable,  // the target name is taken by a file, or the target cannot be made
  Stopped,            // the progress asked to stop: what was copied until then stays
};

struct FolderPasteResult {
  FolderPasteStatus status = FolderPasteStatus::Missing;
  std::string target;     // the folder made, ending in the separator
  TreeCopyReport report;  // report.reason also tells why the paste could not start
};

// Pastes the folder `source` (ending in the separator or not) into `targetFolder` (ending in the
// separator): under its own name, or the first of 复件(1)name, 复件(2)name, ... not taken by a
// folder. The name is claimed by creating the folder, so an existing folder is never merged
// into. A name taken by a file is not taken for a folder: the paste then fails.
FolderPasteResult PasteFolder(const std::string& source, const std::string& targetFolder,
                              Progress* progress = nullptr);

}  // namespace zelvo
