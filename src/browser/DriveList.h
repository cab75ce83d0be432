#pragma once

#include <string>
#include <vector>

#include "platform/Volumes.h"

// The drive entries that the drive tree is built from.
namespace zelvo {

// The digit of a drive type: the drive node's image index, and one more than its list row's icon.
// Fixed 1, CD-ROM 2, network 3, removable, RAM disk and unknown 4; a drive without a root folder
// has none: 0.
int DriveDigit(DriveType type);

// One entry per usable drive, in the source's order: the drive's name followed by its digit as
// the last character ("C:1", "/home3"). A drive is probed with DiskInDrive first; one without a
// readable medium, or whose type is NoRootDir, is left out.
std::vector<std::string> DriveEntries(VolumeSource& volumes);

}  // namespace zelvo
