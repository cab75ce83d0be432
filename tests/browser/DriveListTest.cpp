// Drive entries from a scripted drive source, and the real source's candidates.
#include <gtest/gtest.h>

#include <algorithm>

#include "browser/DriveList.h"
#include "support/FakeServices.h"

namespace zelvo {
namespace {

// Fixed, CD-ROM and remote drives each get their own digit; removable, RAM-disk and unknown drives
// share 4, and NoRootDir gets 0.
TEST(DriveList, DigitsFollowTheDriveType) {
  const struct {
    DriveType type;
    int digit;
  } cases[] = {
      {DriveType::Fixed, 1},   {DriveType::CdRom, 2},   {DriveType::Remote, 3},    {DriveType::Removable, 4},
      {DriveType::RamDisk, 4}, {DriveType::Unknown, 4}, {DriveType::NoRootDir, 0},
  };
  // The type is cast to int so that a failure message names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(DriveDigit(c.type), c.digit) << static_cast<int>(c.type);
}

TEST(DriveList, EntriesAreNameAndDigitInSourceOrder) {
  test::FakeVolumes volumes;
  volumes.drives = {
      {"C:", true, DriveType::Fixed},     {"D:", true, DriveType::CdRom},   {"E:", false, DriveType::CdRom},
      {"F:", true, DriveType::NoRootDir}, {"G:", true, DriveType::RamDisk}, {"H:", true, DriveType::Unknown},
      {"K:", true, DriveType::Removable}, {"Z:", true, DriveType::Remote},
  };
  // E: (flag false) and F: (NoRootDir, digit 0) give no entry; every other drive gives its name
  // followed by its digit, e.g. C: as Fixed gives "C:1".
  const std::vector<std::string> expected = {"C:1", "D:2", "G:4", "H:4", "K:4", "Z:3"};
  EXPECT_EQ(DriveEntries(volumes), expected);
  // Every candidate was probed, once, in order.
  const std::vector<std::string> probed = {"C:", "D:", "E:", "F:", "G:", "H:", "K:", "Z:"};
  // Drives that give no entry are still probed, so the probe log holds all eight candidates.
  EXPECT_EQ(volumes.probed, probed);
}

TEST(DriveList, MountPointsTakeTheDigitAsTheirLastCharacter) {
  test::FakeVolumes volumes;
  volumes.drives = {{"/", true, DriveType::Fixed},
                    {"/media/cd", true, DriveType::CdRom},
                    {"/mnt/nas", true, DriveType::Remote}};
  // The digit is appended straight to the path, with no separator: "/" as Fixed gives "/1".
  const std::vector<std::string> expected = {"/1", "/media/cd2", "/mnt/nas3"};
  EXPECT_EQ(DriveEntries(volumes), expected);
}

TEST(DriveList, NoDrivesGiveNoEntries) {
  test::FakeVolumes volumes;
  EXPECT_TRUE(DriveEntries(volumes).empty());
}

// The real source never offers A: or B: (so they are never probed) and lists C: under Windows;
// elsewhere "/" comes first.
TEST(DriveList, RealSourceCandidates) {
  auto volumes = CreateSystemVolumeSource();
  const std::vector<std::string> candidates = volumes->Candidates();
  // Asserted rather than expected, so that front() below is never called on an empty list.
  ASSERT_FALSE(candidates.empty());
#ifdef _WIN32
  EXPECT_EQ(candidates.front(), "C:");
  EXPECT_EQ(std::count(candidates.begin(), candidates.end(), "A:"), 0);
  EXPECT_EQ(std::count(candidates.begin(), candidates.end(), "B:"), 0);
  const std::vector<std::string> entries = DriveEntries(*volumes);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().substr(0, 2), "C:");
  // Three characters: the two of "C:" plus one digit.
  EXPECT_EQ(entries.front().size(), 3u);
#else
  EXPECT_EQ(candidates.front(), "/");
  const std::vector<std::string> entries = DriveEntries(*volumes);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().substr(0, 1), "/");
  // Two characters: "/" plus one digit.
  EXPECT_EQ(entries.front().size(), 2u);
#endif
  // Every real entry ends in a digit from 1 to 4, so no entry carries the 0 of NoRootDir.
  for (const std::string& e : entries) {
    EXPECT_GE(e.back(), '1') << e;
    EXPECT_LE(e.back(), '4') << e;
  }
}

}  // namespace
}  // namespace zelvo
