#pragma once

// Paths in the form that names exactly one entry, whatever its name and length. Windows only.
#include <string>

namespace zelvo::win {

// The path in the "\\?\" form ("\\?\C:\x", "\\?\UNC\server\share\x"), which the system takes
// as it is: no part loses its trailing dots or blanks (so "x." and "x " are those entries, never
// "x"), no name is a device ("con", "nul"), and the length is not limited to 260 characters.
// "/" counts as a separator, "." and ".." parts are resolved as the system would resolve them
// (by the text, not through links), and a relative path is taken from the current folder. A path
// that is already in "\\?\" or "\\.\" form is kept as it is.
std::wstring ExactPath(const std::string& path);

// The length of the root of an exact path: "\\?\C:\" or "\\?\UNC\server\share\" (0 when it has
// none of these forms).
std::size_t RootLength(const std::wstring& exact);

// Splits an exact path into the folder that holds its last part (ending in the separator only
// when it is a root) and that part. False for a root.
bool SplitLast(const std::wstring& exact, std::wstring& holder, std::wstring& name);

// Splits `path` into the exact path of the folder that holds its last part and that part (see
// SplitLast). A root, and a path whose last part is "." or ".." (see EndsInDotPart), are refused
// with the thread's last error set: they name no entry of a folder that could be acted on.
bool HolderAndName(const std::string& path, std::wstring& holder, std::wstring& name);

// A path for people to read: the exact form without its "\\?\" ("\\?\UNC\s\x" gives "\\s\x").
std::string ShownPath(const std::wstring& exact);

// True when the last part of `path` is "." or ".." ("d\..", "lnk\.", a bare "."): such a path
// names a folder by way of another one, never the entry an operation on its last part would act on.
bool EndsInDotPart(const std::string& path);

}  // namespace zelvo::win
