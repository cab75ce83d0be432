#pragma once

#include <string>
#include <string_view>

// The icon of a file row, picked from the file's extension. Rows use the list icons 0..27:
// 0..3 a drive, 4 a folder, 5..27 a file (see the icon table in FileTypeIcons.cpp).
namespace zelvo {

inline constexpr int kFolderIcon = 4;
inline constexpr int kUnknownFileIcon = 5;

// The icon index (5..27) for an extension in the form LowerExtension gives. The comparison is
// byte for byte: ".JPG" matches nothing, which is why callers lower-case first.
int PCfilepic(const std::string& ext);

// The part of a file name from its last "." to the end, the dot included, with the ASCII
// letters A..Z turned into lower case (every other byte stays). "" when the name has no ".".
std::string LowerExtension(std::string_view name);

}  // namespace zelvo
