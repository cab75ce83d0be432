#pragma once

// Files made and read straight through the wide Win32 API with "\\?\" paths, independent of the
// platform layer under test: names such as "x." and "x " are those entries, and paths may be far
// longer than 260 characters. Windows only; `path` is always an absolute "C:\..." path.
#include <string>
#include <vector>

namespace zelvo::test::exact {

void MakeDir(const std::string& path);
void Write(const std::string& path, const std::string& content);
// The whole content; "<missing>" when the file cannot be opened.
std::string Read(const std::string& path);
bool Exists(const std::string& path);

// What the tree at `root` holds, sorted: "d a/b/" for a folder, "f a/b = content" for a file and
// "l a/b" for a reparse point (never followed); "" when `root` cannot be read.
std::vector<std::string> Snapshot(const std::string& root);

}  // namespace zelvo::test::exact
