#pragma once

#include <string>

namespace zelvo {

// How moving one entry to the trash ended.
struct TrashResult {
  bool trashed = false;  // the entry lies in the trash now, restorable from there
  // No trash can take the entry (no trash on its file system, or the trash lies on another
  // one): nothing was changed, and only a permanent delete would remove it. The caller says so
  // and offers that delete; it never deletes instead on its own.
  bool noTrash = false;
  // Why it was not trashed ("trashing '/a/b' failed: ..."); "" when trashed.
  std::string reason;
  // The trash that took it (the freedesktop.org trash folder, or the Recycle Bin).
  std::string where;

  operator bool() const { return trashed; }
};

// Moves the file, folder or link `path` (absolute; a link goes as the link, its target untouched)
// into the system's trash. A place that WhyNotDeletable refuses (".", "..", a file-system root,
// home and above) is refused before anything is touched, as the delete does.
TrashResult TrashEntry(const std::string& path);

}  // namespace zelvo
