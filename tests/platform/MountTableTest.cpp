// Which mounts of a Linux mount table are drives, and of which kind.
#include <gtest/gtest.h>

#include "platform/posix/MountTable.h"

namespace zelvo::posix {
namespace {

// Lines in the mount-table layout: ID, parent ID, major:minor device, root, mount point, options,
// optional fields, then after the "-" separator the filesystem type, source and super options.
// "\040" is the octal escape for a space. /home is mounted twice, and one line is malformed.
const char kTable[] =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "23 28 0:22 / /sys rw,relatime - sysfs sysfs rw\n"
    "24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw\n"
    "26 24 0:24 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
    "27 24 0:25 / /dev/pts rw,relatime - devpts devpts rw\n"
    "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "32 23 0:29 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw\n"
    "33 32 0:30 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "42 32 0:39 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n"
    "50 28 0:40 / /run rw,nosuid shared:5 - tmpfs tmpfs rw\n"
    "51 50 0:41 / /run/user/1000 rw shared:6 - tmpfs tmpfs rw\n"
    "52 50 8:17 / /run/media/u/STICK rw shared:7 - vfat /dev/sdb1 rw\n"
    "53 28 8:2 / /home rw shared:8 - ext4 /dev/sda2 rw\n"
    "54 28 0:42 / /tmp rw shared:9 - tmpfs tmpfs rw\n"
    "55 28 7:3 / /snap/core/123 ro shared:10 - squashfs /dev/loop3 ro\n"
    "56 28 0:43 / /mnt/nas rw shared:11 - nfs4 server:/export rw\n"
    "57 28 0:44 / /mnt/win rw - cifs //pc/share rw\n"
    "58 28 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
    "59 28 0:45 / /mnt/my\\040disk rw - ext4 /dev/sdc1 rw\n"
    "60 28 0:46 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
    "61 28 0:47 / /mnt/ssh rw - fuse.sshfs u@host:/ rw\n"
    "62 28 0:48 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "63 28 0:49 / /mnt/ram rw - ramfs ramfs rw\n"
    "64 28 0:50 / /mnt/dvd ro - udf /dev/sr1 ro\n"
    "broken line\n"
    "65 28 0:51 / /home rw - ext4 /dev/sda3 rw\n";

TEST(MountTable, ParsesFieldsAndEscapes) {
  const auto mounts = ParseMountInfo(kTable);
  // 26 lines minus the broken one gives 25.
  ASSERT_EQ(mounts.size(), 25u);  // the broken line is skipped
  // Index 5 is the sixth well-formed line, the ext4 root, and its device field keeps the
  // major:minor text as given.
  const Mount& root = mounts[5];
  EXPECT_EQ(root.mountPoint, "/");
  EXPECT_EQ(root.fsType, "ext4");
  EXPECT_EQ(root.source, "/dev/vda");
  EXPECT_EQ(root.device, "254:0");
  // Index 18 is the line for "/mnt/my\040disk", with its escape decoded to a space.
  EXPECT_EQ(mounts[18].mountPoint, "/mnt/my disk");
}

TEST(MountTable, DrivesAreRootFirstThenSortedDataMounts) {
  const std::vector<std::string> expected = {
      "/",        "/home",    "/media/cdrom", "/mnt/dvd",           "/mnt/my disk", "/mnt/nas",
      "/mnt/ram", "/mnt/ssh", "/mnt/win",     "/run/media/u/STICK", "/tmp"};
  // Kernel, cgroup, /run, per-user, squashfs snap and gvfs mounts are left out. /home, which is
  // mounted twice, appears only once. After "/", the names are in byte order.
  EXPECT_EQ(DriveNames(ParseMountInfo(kTable)), expected);
}

TEST(MountTable, RootIsThereEvenWhenTheTableLacksIt) {
  EXPECT_EQ(DriveNames(ParseMountInfo("22 28 0:21 / /proc rw - proc proc rw\n")),
            std::vector<std::string>{"/"});
  // An empty mount list still yields "/".
  EXPECT_EQ(DriveNames({}), std::vector<std::string>{"/"});
}

// Stands in for the removable-device check and reports only device 8:17, the vfat stick, as
// removable.
bool StickIsRemovable(const std::string& device) {
  return device == "8:17";
}

TEST(MountTable, KindsMapToDriveTypes) {
  const auto mounts = ParseMountInfo(kTable);
  const struct {
    std::string mountPoint;
    DriveType type;
  } cases[] = {
      {"/", DriveType::Fixed},
      {"/mnt/nas", DriveType::Remote},
      {"/mnt/win", DriveType::Remote},
      {"/mnt/ssh", DriveType::Remote},
      {"/media/cdrom", DriveType::CdRom},
      {"/mnt/dvd", DriveType::CdRom},
      {"/tmp", DriveType::RamDisk},
      {"/mnt/ram", DriveType::RamDisk},
      {"/run/media/u/STICK", DriveType::Removable},
  };
  for (const auto& c : cases) {
    // When a mount point repeats, the last matching line wins.
    const Mount* found = nullptr;
    for (const Mount& m : mounts)
      if (m.mountPoint == c.mountPoint) found = &m;
    ASSERT_NE(found, nullptr) << c.mountPoint;
    // NFS, CIFS and sshfs map to Remote, iso9660 and udf to CdRom, and tmpfs and ramfs to RamDisk.
    // The stick is Removable only because the callback says so for its device.
    EXPECT_EQ(KindOf(*found, &StickIsRemovable), c.type) << c.mountPoint;
  }
}

}  // namespace
}  // namespace zelvo::posix
