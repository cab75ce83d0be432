#pragma once

// The mount table of Linux (/proc/self/mountinfo) read into the drive list: which mounted file
// systems hold real data, and of which kind they are. POSIX only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Volumes.h"

namespace zelvo::posix {

struct Mount {
  uint64_t id = 0;   // the mount's number (statx's stx_mnt_id)
  std::string root;  // the folder of its file system that it shows ("/" for the whole)
  std::string mountPoint;
  std::string fsType;
  std::string source;
  std::string device;  // "major:minor"
};

// Parses the text of /proc/self/mountinfo. Octal escapes in paths ("\040" for a blank) are
// decoded. Malformed lines are skipped.
std::vector<Mount> ParseMountInfo(const std::string& text);

// True for a mount that holds real data: not a pseudo file system (proc, sysfs, cgroup, ...), not a
// read-only image such as a snap's squashfs, not the system's own runtime folders under /dev,
// /run, /proc and /sys (block devices mounted there, as under /run/media, are kept).
bool HoldsData(const Mount& mount);

// The drives of a mount table: "/" always first, then the mount points of the mounts that hold
// real data, ordered by mount point, each once.
std::vector<std::string> DriveNames(const std::vector<Mount>& mounts);

// The kind of a mount: network file systems are Remote, CD and DVD file systems CdRom, memory
// file systems RamDisk, file systems on a removable block device Removable, the rest Fixed.
// `removable` tells whether the block device "major:minor" is removable.
DriveType KindOf(const Mount& mount, bool (*removable)(const std::string& device));

}  // namespace zelvo::posix
