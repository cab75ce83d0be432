#pragma once

#include <string>

// The extension repair: appends a file's detected type to its name, but only where the name does
// not already carry an extension of that type, and never over an existing file.
namespace zelvo {

// True when the extension of `fileName` (from its last ".", compared without regard to ASCII
// case) is already one of those that `type` goes by: jpg .jpg .jpeg .jpe .jfif; tiff .tif .tiff;
// bmp .bmp .dib; png; gif; pcx; psd; ras .ras .sun; sgi .sgi .rgb .rgba .bw; swf; exe and sys
// (the DOS header cannot tell programs, libraries and drivers apart) .exe .dll .sys .com .scr
// .ocx .cpl .drv .efi.
bool HasExtensionOfType(const std::string& fileName, const std::string& type);

// The path that the repair gives the file at `path` (its name followed by "." and the type), or
// "" when the file keeps its name: the type is "None", "Error" or unknown, or the name already
// has a fitting extension. Folder names play no part.
std::string RepairedPath(const std::string& path, const std::string& type);

// Renames the file at `path` to RepairedPath(). Returns the new path, or "" when the file kept
// its name: no repair was due, the target exists (it is never replaced), or the rename failed.
std::string RepairExtension(const std::string& path, const std::string& type);

}  // namespace zelvo
