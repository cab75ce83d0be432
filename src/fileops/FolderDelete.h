#pragma once

#include <string>

#include "common/Progress.h"

namespace zelvo {

// Deletes the folder `folder` (with or without a trailing separator) with everything in it and
// returns true when the folder itself is gone at the end. Entries are deleted in the order the
// file system gives them; read-only, hidden and system entries are cleared first where that is
// needed. The first entry that cannot be deleted stops the walk of its folder, so that folder
// and every folder above it stay, with what came before that entry gone. A link met inside is
// removed as a link, its target untouched; a `folder` that is itself a link loses only the link.
// The walk never changes the process's current directory.
bool DeleteFolderTree(const std::string& folder, Progress* progress = nullptr);

// Deletes the file (or link) `path` of a file row: clears its read-only, hidden and system
// attributes, deletes it, and tells whether no file of that name is left.
bool DeleteListedFile(const std::string& path, Progress* progress = nullptr);

}  // namespace zelvo
