#pragma once

#include <memory>
#include <string>
#include <vector>

// The computer's drives. On Windows a drive is a letter C..Z; elsewhere it is a mounted file
// system that holds real data, named by its mount point.
namespace zelvo {

// Drive types with the values GetDriveTypeW gives them.
enum class DriveType {
  Unknown = 0,
  NoRootDir = 1,
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  CdRom = 5,
  RamDisk = 6,
};

// Where the drive list comes from. The real source asks the system; tests pass a fake one.
class VolumeSource {
 public:
  virtual ~VolumeSource() = default;

  // The drives to probe, in order: on Windows "C:" to "Z:" (A: and B: are never probed);
  // elsewhere the mount points of the mounted file systems that hold real data ("/" always
  // first), ordered by mount point.
  virtual std::vector<std::string> Candidates() = 0;

  // True when the drive holds a readable medium. On Windows this asks for the drive's size with
  // critical-error dialogs switched off, so that an empty drive shows no dialog.
  virtual bool DiskInDrive(const std::string& drive) = 0;

  // The drive's type.
  virtual DriveType TypeOf(const std::string& drive) = 0;
};

// The root folder of a drive, ending in the separator: "C:" gives "C:\", "/home" gives "/home/",
// "/" stays "/".
std::string DriveRoot(const std::string& drive);

std::unique_ptr<VolumeSource> CreateSystemVolumeSource();

// True when the existing folder `path` is the root of a file system: "C:\" or a folder that a
// volume is mounted on under Windows; "/" or any mount point elsewhere.
bool IsVolumeRoot(const std::string& path);

}  // namespace zelvo
