/*
 * Checks CopyFileToFreeName, which copies one file to a target path and, when a file already holds
 * that name, to the first free name made by putting 复件(n) before the base name. Each test builds
 * files in a fresh TempDir, copies, then checks the returned copied flag and target against what
 * lies on disk, read back by ReadFile or listed by SnapshotTree as "f name = content" and "d
 * name/" lines. The cases cover numbering, never overwriting, a folder in the way, content of many
 * sizes, the kept read-only bit and time, a missing source and a full disk.
 */
#include "fileops/FileCopy.h"

#include <gtest/gtest.h>

#include <ctime>

#include "StubbornEntries.h"
#include "TreeSnapshot.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Content that is not a multiple of any buffer size and not the same in every block.
std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  uint32_t x = 12345;
  for (char& c : s) {
    // Each byte is the top 8 bits of a 32-bit multiply-and-add step that wraps modulo 2^32, so the
    // same size always gives the same content while neighbouring blocks differ.
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

TEST(FileCopyTest, ATakenNameMovesOnToTheNextNumber) {
  TempDir dir;
  WriteFile(dir / "x.txt", "hello");
  const std::string base = dir / "x.txt";
  // Source and target are the same path, so the plain name is always taken and the copy lands
  // beside the original; the second call finds 复件(1) taken too and moves on to 复件(2).
  const FileCopyResult first = CopyFileToFreeName(base, base);
  const FileCopyResult second = CopyFileToFreeName(base, base);
  EXPECT_TRUE(first.copied);
  EXPECT_EQ(first.target, dir / "复件(1)x.txt");
  EXPECT_TRUE(second.copied);
  EXPECT_EQ(second.target, dir / "复件(2)x.txt");
  EXPECT_EQ(
      test::SnapshotTree(dir.Path()),
      (std::vector<std::string>{"f x.txt = hello", "f 复件(1)x.txt = hello", "f 复件(2)x.txt = hello"}));
}

TEST(FileCopyTest, AFileThatAppearsIsNeverOverwritten) {
  TempDir dir;
  WriteFile(dir / "src/x.txt", "new");
  WriteFile(dir / "dst/x.txt", "old one");
  // Both the plain name and the first numbered name hold files, so number 2 is the first free one.
  WriteFile(dir / "dst/复件(1)x.txt", "old two");
  const FileCopyResult r = CopyFileToFreeName(dir / "src/x.txt", dir / "dst/x.txt");
  EXPECT_TRUE(r.copied);
  EXPECT_EQ(r.target, dir / "dst/复件(2)x.txt");
  EXPECT_EQ(ReadFile(dir / "dst/x.txt"), "old one");
  EXPECT_EQ(ReadFile(dir / "dst/复件(1)x.txt"), "old two");
  EXPECT_EQ(ReadFile(dir / "dst/复件(2)x.txt"), "new");
}

TEST(FileCopyTest, AFolderOfTheNameDoesNotCountAsTakenAndTheCopyFails) {
  TempDir dir;
  WriteFile(dir / "src/x.txt", "data");
  // A folder holds the target name: the expected result is failure rather than a numbered name,
  // and the folder stays empty.
  test::MakeDirs(dir / "dst/x.txt");
  const FileCopyResult r = CopyFileToFreeName(dir / "src/x.txt", dir / "dst/x.txt");
  EXPECT_FALSE(r.copied);
  EXPECT_EQ(test::SnapshotTree(dir / "dst"), (std::vector<std::string>{"d x.txt/"}));
}

TEST(FileCopyTest, ContentOfEverySizeIsCopiedExactly) {
  TempDir dir;
  test::MakeDirs(dir / "dst");
  // 1023, 1024 and 1025 sit on either side of a power of two; since << binds before |, the last
  // size is (3 << 20) | 7 = 3145735 bytes.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1023}, std::size_t{1024},
                           std::size_t{1025}, std::size_t{3} << 20 | 7}) {
    const std::string name = "f" + std::to_string(size);
    const std::string content = Pattern(size);
    WriteFile(dir / ("src/" + name), content);
    const FileCopyResult r = CopyFileToFreeName(dir / ("src/" + name), dir / ("dst/" + name));
    ASSERT_TRUE(r.copied) << size;
    EXPECT_EQ(ReadFile(dir / ("dst/" + name)), content) << size;
  }
}

TEST(FileCopyTest, AReadOnlySourceCopiesAndTheCopyKeepsReadOnlyAndTime) {
  TempDir dir;
  WriteFile(dir / "src/ro.txt", "read only");
  test::MakeDirs(dir / "dst");
  test::SetMTime(dir / "src/ro.txt", 1000000000);  // 2001
  ASSERT_TRUE(fs::SetAttributes(dir / "src/ro.txt", fs::kAttrReadOnly));
  ASSERT_TRUE(fs::GetAttributes(dir / "src/ro.txt") & fs::kAttrReadOnly);
  const FileCopyResult r = CopyFileToFreeName(dir / "src/ro.txt", dir / "dst/ro.txt");
  EXPECT_TRUE(r.copied);
  EXPECT_EQ(ReadFile(dir / "dst/ro.txt"), "read only");
  EXPECT_TRUE(fs::GetAttributes(dir / "dst/ro.txt") & fs::kAttrReadOnly);
  // A pasted file keeps its last-write time.
  fs::EntryInfo info;
  ASSERT_TRUE(fs::Stat(dir / "dst/ro.txt", info, false));
  EXPECT_EQ(info.mtime, 1000000000);
  fs::SetAttributes(dir / "src/ro.txt", 0);
  fs::SetAttributes(dir / "dst/ro.txt", 0);
}

TEST(FileCopyTest, AMissingSourceFailsAndCreatesNothing) {
  TempDir dir;
  test::MakeDirs(dir / "dst");
  const FileCopyResult r = CopyFileToFreeName(dir / "gone.txt", dir / "dst/gone.txt");
  EXPECT_FALSE(r.copied);
  EXPECT_TRUE(test::SnapshotTree(dir / "dst").empty());
}

TEST(FileCopyTest, AFullDiskFailsAndLeavesNoPartialFile) {
  TempDir dir;
  test::SmallFileSystem small(dir / "small", 64);
  // A non-empty Refusal means the small file system could not be made here, so the test skips
  // instead of failing.
  if (!small.Refusal().empty()) GTEST_SKIP() << small.Refusal();
  // 1 << 20 = 1048576 bytes should not fit on the small file system, so the copy fails part-way;
  // the empty snapshot then shows no partial file was left behind.
  WriteFile(dir / "big.bin", Pattern(1 << 20));
  const FileCopyResult r = CopyFileToFreeName(dir / "big.bin", dir / "small/big.bin");
  EXPECT_FALSE(r.copied);
  EXPECT_TRUE(test::SnapshotTree(dir / "small").empty());
}

}  // namespace
}  // namespace zelvo
