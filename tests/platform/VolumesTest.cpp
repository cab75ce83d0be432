// The real drive list of the machine the test runs on.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Volumes.h"

namespace zelvo {
namespace {

TEST(Volumes, RealSourceListsTheSystemDrive) {
  auto volumes = CreateSystemVolumeSource();
  const std::vector<std::string> drives = volumes->Candidates();
  ASSERT_FALSE(drives.empty());
#ifdef _WIN32
  // Windows lists 24 candidates, C: through Z:: that is the 26 letters minus A: and B:, which the
  // next checks prove absent.
  ASSERT_EQ(drives.size(), 24u);
  EXPECT_EQ(drives.front(), "C:");
  EXPECT_EQ(drives.back(), "Z:");
  EXPECT_EQ(std::count(drives.begin(), drives.end(), "A:"), 0);
  EXPECT_EQ(std::count(drives.begin(), drives.end(), "B:"), 0);
  const std::string system = "C:";
#else
  EXPECT_EQ(drives.front(), "/");
  // The sort check starts one entry in, because "/" leads the list. "/" also sorts before any
  // other absolute path, so a repeated "/" would sit next to the first one, and the whole-list
  // adjacent_find catches it like any other duplicate.
  EXPECT_TRUE(std::is_sorted(drives.begin() + 1, drives.end()));
  EXPECT_EQ(std::adjacent_find(drives.begin(), drives.end()), drives.end());
  for (const char* pseudo : {"/proc", "/sys", "/dev", "/dev/pts", "/sys/fs/cgroup"})
    EXPECT_EQ(std::count(drives.begin(), drives.end(), pseudo), 0) << pseudo;
  const std::string system = "/";
#endif
  // The system drive has to report a disk and a real type; NoRootDir and Unknown both count as
  // failure here.
  EXPECT_TRUE(volumes->DiskInDrive(system));
  const DriveType type = volumes->TypeOf(system);
  EXPECT_NE(type, DriveType::NoRootDir);
  EXPECT_NE(type, DriveType::Unknown);
}

TEST(Volumes, DriveRootEndsInTheSeparator) {
#ifdef _WIN32
  EXPECT_EQ(DriveRoot("C:"), "C:\\");
  EXPECT_EQ(DriveRoot("D:\\"), "D:\\");
#else
  EXPECT_EQ(DriveRoot("/"), "/");
  // A mount point without a trailing separator gets one, so "/home" becomes "/home/". "/" already
  // ends in one and comes back unchanged.
  EXPECT_EQ(DriveRoot("/home"), "/home/");
#endif
}

TEST(Volumes, NoSuchDriveHasNoDisk) {
  auto volumes = CreateSystemVolumeSource();
#ifdef _WIN32
  // An empty name, a digit, a punctuation character and two letters all fail, because none of them
  // is a drive letter followed by a colon.
  for (const char* bad : {"", "1:", "?:", "CC"}) EXPECT_FALSE(volumes->DiskInDrive(bad)) << bad;
  EXPECT_EQ(volumes->TypeOf("1:"), DriveType::NoRootDir);
#else
  EXPECT_FALSE(volumes->DiskInDrive(""));
  EXPECT_FALSE(volumes->DiskInDrive("/no/such/mount/point"));
  EXPECT_EQ(volumes->TypeOf("/no/such/mount/point"), DriveType::NoRootDir);
#endif
}

}  // namespace
}  // namespace zelvo
