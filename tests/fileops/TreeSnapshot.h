#pragma once

// What a folder tree holds, as a sorted list of lines, so that tests can compare whole trees:
// "d name/" for a folder, "f name = content" for a file, "l name -> ..." for a link (never
// followed). Names are relative to the tree's root and use "/" between parts.
#include <string>
#include <vector>

namespace zelvo::test {

std::vector<std::string> SnapshotTree(const std::string& root);

// The names in `folder`, in the order the file system gives them.
std::vector<std::string> EntriesInOrder(const std::string& folder);

}  // namespace zelvo::test
