/*
 * Lists and classifies the mounted file systems by reading /proc/self/mountinfo. ParseMountInfo
 * turns each line into a Mount. HoldsData drops pseudo and system mounts. DriveNames puts "/"
 * first, then the remaining mount points in sorted order. KindOf maps a mount to a DriveType,
 * using the file system type and, for /dev sources, the sysfs removable flag. PosixVolumes reads
 * the mount table afresh on every call, so its answers follow mounts made or removed in between.
 */
#include "platform/Volumes.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "platform/posix/MountTable.h"

namespace zelvo {
namespace posix {
namespace {

// A backslash followed by three octal digits becomes one byte; the first digit must be 0 to 3 so
// the value fits in a byte. For example, "/mnt/a\040b" gives "/mnt/a b", since 0*64+4*8+0 = 32.
// Any other text is copied as it stands.
std::string Unescape(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
        field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
      out.push_back(
          static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

// A '/' must follow the prefix, so "/devices" is not under "/dev", while "/dev" and "/dev/shm"
// are.
bool Under(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

// Mounts of these types are never offered as drives, whatever their mount point.
const std::set<std::string>& PseudoTypes() {
  static const std::set<std::string> types = {
      "proc",        "sysfs",       "cgroup",        "cgroup2",  "devpts",
      "devtmpfs",    "mqueue",      "debugfs",       "tracefs",  "securityfs",
      "pstore",      "bpf",         "autofs",        "configfs", "fusectl",
      "hugetlbfs",   "binfmt_misc", "nsfs",          "overlay",  "squashfs",
      "efivarfs",    "selinuxfs",   "rpc_pipefs",    "nfsd",     "fuse.gvfsd-fuse",
      "fuse.portal", "fuse.lxcfs",  "fuse.snapfuse", "devfs",    "usbfs",
      "sockfs",      "pipefs",      "anon_inodefs"};
  return types;
}

bool IsRemoteType(const std::string& type) {
  static const std::set<std::string> types = {
      "nfs",       "nfs4", "cifs",       "smb3",        "smbfs",     "ncpfs", "afs",        "ceph",
      "glusterfs", "9p",   "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "davfs", "fuse.davfs2"};
  return types.count(type) != 0;
}

bool IsMemoryType(const std::string& type) {
  return type == "tmpfs" || type == "ramfs";
}

bool IsDiscType(const std::string& type) {
  return type == "iso9660" || type == "udf";
}

}  // namespace

// Fields are split on whitespace. The optional fields vary in number, so the type and source are
// found after the "-" separator. A line is skipped unless at least six fields come before "-" and
// at least two come after it.
std::vector<Mount> ParseMountInfo(const std::string& text) {
  std::vector<Mount> mounts;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> fields{std::istream_iterator<std::string>(words),
                                    std::istream_iterator<std::string>()};
    // id parent major:minor root mount-point options [optional...] - type source super-options
    const auto dash = std::find(fields.begin(), fields.end(), "-");
    if (fields.size() < 6 || dash == fields.end() || dash - fields.begin() < 6 || fields.end() - dash < 3)
      continue;
    Mount m;
    // strtoull yields 0 for a field that is not a number.
    m.id = std::strtoull(fields[0].c_str(), nullptr, 10);
    m.root = Unescape(fields[3]);
    // Kept as the raw "major:minor" text, which BlockDeviceRemovable looks up under
    // /sys/dev/block.
    m.device = fields[2];
    m.mountPoint = Unescape(fields[4]);
    m.fsType = Unescape(*(dash + 1));
    m.source = Unescape(*(dash + 2));
    mounts.push_back(std::move(m));
  }
  return mounts;
}

// A mount under /proc, /sys, /dev or /run is kept only when its source is a /dev device or its
// type is a remote one. A USB stick mounted under /run/media therefore stays.
bool HoldsData(const Mount& mount) {
  if (mount.mountPoint.empty() || mount.mountPoint[0] != '/') return false;
  if (PseudoTypes().count(mount.fsType)) return false;
  const bool blockDevice = mount.source.rfind("/dev/", 0) == 0;
  // Other FUSE file systems hold data when they sit on a device (ntfs-3g, exfat) or on the network.
  if (mount.fsType.rfind("fuse.", 0) == 0 && !blockDevice && !IsRemoteType(mount.fsType)) return false;
  for (const char* system : {"/proc", "/sys", "/dev", "/run"}) {
    if (Under(mount.mountPoint, system) && !blockDevice && !IsRemoteType(mount.fsType)) return false;
  }
  return true;
}

// "/" always comes first, even when the table lacks it. The std::set sorts the other points and
// merges a point that is mounted more than once.
std::vector<std::string> DriveNames(const std::vector<Mount>& mounts) {
  std::set<std::string> names;
  for (const Mount& m : mounts)
    if (HoldsData(m) && m.mountPoint != "/") names.insert(m.mountPoint);
  std::vector<std::string> out{"/"};
  out.insert(out.end(), names.begin(), names.end());
  return out;
}

// The order of the checks decides: remote first, then disc, then memory. Removable is reported
// only for a /dev source with a callback that says so. A null callback gives Fixed.
DriveType KindOf(const Mount& mount, bool (*removable)(const std::string& device)) {
  if (IsRemoteType(mount.fsType)) return DriveType::Remote;
  if (IsDiscType(mount.fsType)) return DriveType::CdRom;
  if (IsMemoryType(mount.fsType)) return DriveType::RamDisk;
  if (mount.source.rfind("/dev/", 0) == 0 && removable && removable(mount.device))
    return DriveType::Removable;
  return DriveType::Fixed;
}

}  // namespace posix

namespace {

// An unreadable file yields an empty string, which parses to no mounts at all.
std::string ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The "removable" flag of a block device, by its "major:minor". A partition takes it from the
// disk that holds it.
bool BlockDeviceRemovable(const std::string& device) {
  const std::string base = "/sys/dev/block/" + device;
  // The first flag file that can be read gives the answer. A partition has no flag of its own, so
  // ".." reaches the disk's entry. When neither file can be read, the result is false.
  for (const std::string& flag : {base + "/removable", base + "/../removable"}) {
    std::ifstream in(flag);
    char c = 0;
    if (in >> c) return c == '1';
  }
  return false;
}

class PosixVolumes : public VolumeSource {
 public:
  std::vector<std::string> Candidates() override {
    // The erase below starts at begin() + 1, so "/" is never removed.
    std::vector<std::string> names = posix::DriveNames(Mounts());
    // A mount point that is not a folder (a single bound file) cannot be listed.
    names.erase(std::remove_if(names.begin() + 1, names.end(),
                               [](const std::string& n) {
                                 // stat follows links; a mount point that cannot be stat'ed is
                                 // dropped as well.
                                 struct stat st;
                                 return stat(n.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
                               }),
                names.end());
    return names;
  }

  bool DiskInDrive(const std::string& drive) override {
    struct statvfs st;
    // A successful statvfs counts as a disk being present; an empty name is never one.
    return !drive.empty() && statvfs(drive.c_str(), &st) == 0;
  }

  DriveType TypeOf(const std::string& drive) override {
    const std::vector<posix::Mount> mounts = Mounts();
    // The last mount on a point is the one that shows there.
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
      if (it->mountPoint == drive) return posix::KindOf(*it, &BlockDeviceRemovable);
    }
    // A folder with no mount of its own counts as Fixed; anything else, including a missing path,
    // gives NoRootDir.
    struct stat st;
    if (stat(drive.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return DriveType::Fixed;
    return DriveType::NoRootDir;
  }

 private:
  static std::vector<posix::Mount> Mounts() {
    return posix::ParseMountInfo(ReadWhole("/proc/self/mountinfo"));
  }
};

}  // namespace

// "/mnt" gives "/mnt/", "/" stays as it is, and "" gives "/".
std::string DriveRoot(const std::string& drive) {
  if (!drive.empty() && drive.back() == '/') return drive;
  return drive + '/';
}

std::unique_ptr<VolumeSource> CreateSystemVolumeSource() {
  return std::make_unique<PosixVolumes>();
}

bool IsVolumeRoot(const std::string& path) {
  struct stat self, parent;
  if (path.empty() || stat(path.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return false;
  // For "/" this reads "//..", which names "/" itself, so the inode test below holds.
  if (stat((path + "/..").c_str(), &parent) != 0) return false;
  // A mount point sits on another device than its parent; "/" is its own parent.
  return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

}  // namespace zelvo
