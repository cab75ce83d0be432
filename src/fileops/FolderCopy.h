#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zelvo {

// What a folder copy could not do. Nothing of it stops the copy.
struct TreeCopyReport {
  std::vector<std::string> skippedLinks;  // links the platform would not recreate (source paths)
  std::size_t failedFiles = 0;            // files (and pipes, devices) not copied
  std::size_t unreadableFolders = 0;      // source folders that could not be read (made empty)
  std::size_t failedFolders = 0;          // target folders that could not be made
  std::size_t skippedSelf = 0;            // the copy itself met inside the source (left empty)
};

// Copies the contents of the folder `source`, at every depth, into the folder `target`, which
// is created with its missing parents. Either path may end in the separator or not. Files keep
// their last-write times and attributes; a file that already exists at the target is left as it
// is. A link met inside is recreated as a link, never followed. The walk works relative to open
// folders and never changes the process's current directory.
void CopyFolderTree(const std::string& source, const std::string& target, TreeCopyReport& report);

// True when `place` is the folder `folder` itself or lies somewhere inside it, however either
// is reached (links, other spellings).
bool IsSameOrInside(const std::string& place, const std::string& folder);

enum class FolderPasteStatus {
  Pasted,
  Missing,            // no folder of that name
  IntoItself,         // the target folder is the source or lies inside it: nothing written
  Unreadable,         // the source folder cannot be read: nothing written
  TargetUnavailable,  // the target name is taken by a file, or the target cannot be made
};

struct FolderPasteResult {
  FolderPasteStatus status = FolderPasteStatus::Missing;
  std::string target;  // the folder made, ending in the separator
  TreeCopyReport report;
};

// Pastes the folder `source` (ending in the separator or not) into `targetFolder` (ending in the
// separator): under its own name, or the first of 复件(1)name, 复件(2)name, ... not taken by a
// folder. The name is claimed by creating the folder, so an existing folder is never merged
// into. A name taken by a file is not taken for a folder: the paste then fails.
FolderPasteResult PasteFolder(const std::string& source, const std::string& targetFolder);

}  // namespace zelvo
