/*
 * Turns the volume source's drives into drive-tree entries, each tagged with a type digit;
 * DriveEntries drops any drive whose digit is 0.
 */
#include "browser/DriveList.h"

namespace zelvo {

int DriveDigit(DriveType type) {
  switch (type) {
    case DriveType::Fixed:
      return 1;
    case DriveType::CdRom:
      return 2;
    case DriveType::Remote:
      return 3;
    case DriveType::NoRootDir:
      return 0;
    case DriveType::Removable:
    case DriveType::RamDisk:
    case DriveType::Unknown:
    default:
      return 4;
  }
}

std::vector<std::string> DriveEntries(VolumeSource& volumes) {
  std::vector<std::string> entries;
  for (const std::string& drive : volumes.Candidates()) {
    if (!volumes.DiskInDrive(drive)) continue;
    const int digit = DriveDigit(volumes.TypeOf(drive));
    if (digit == 0) continue;
    // The digit is always 1..4 here, so '0' + digit is one character; a CD-ROM "D:" becomes "D:2".
    entries.push_back(drive + static_cast<char>('0' + digit));
  }
  return entries;
}

}  // namespace zelvo
