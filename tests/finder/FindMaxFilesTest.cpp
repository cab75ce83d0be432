#include "finder/FindMaxFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "browser/ScanLine.h"
#include "support/HostLinks.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zelvo {
namespace {

using test::MakeDirs;
using test::MakeSparseFile;
using test::TempDir;
using test::WriteFile;

constexpr uint64_t kMiB = 1048576;

std::vector<std::string> Find(const std::string& folder, int32_t threshold,
                              const std::string& ext = kAnyExtension) {
  NoFindMaxFilesEvents none;
  return FindMaxFiles(folder, ext, threshold, none);
}

std::string PathOf(const std::string& line) {
  return std::string(NameField(SplitScanLine(line).rest));
}
std::string SizeOf(const std::string& line) {
  return std::string(SizeField(SplitScanLine(line).rest));
}

// Full path -> size text of every found-file line.
std::map<std::string, std::string> BySize(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> out;
  for (const std::string& line : lines) out[PathOf(line)] = SizeOf(line);
  return out;
}

std::vector<std::string> Paths(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(PathOf(line));
  return out;
}

TEST(MegabyteText, RoundsHalvesUpWithSeparators) {
  struct Case {
    uint64_t bytes;
    std::string expected;
  };
  const Case cases[] = {
      {0, "0"},
      {kMiB / 2 - 1, "0"},
      {kMiB / 2, "1"},  // exactly half a MiB rounds up
      {kMiB, "1"},
      {kMiB + kMiB / 2, "2"},
      {1536 * kMiB, "1,536"},
      {5ULL << 30, "5,120"},
      {3ULL << 30, "3,072"},
  };
  for (const Case& c : cases) EXPECT_EQ(MegabyteText(c.bytes), c.expected) << c.bytes;
}

TEST(FindMaxFiles, LineHasDateSizeBarAndFullPath) {
  TempDir dir;
  WriteFile(dir / "report.doc", std::string(3 * kMiB, 'x'));
  test::SetMTime(dir / "report.doc", 1330938420);  // 2012-03-05 09:07 UTC
  // Surrounding blanks and a missing final separator are both taken care of.
  const auto lines = Find("  " + dir.Path() + " ", 0);
  ASSERT_EQ(lines.size(), 1u);
  std::string expected(1, '\\');
  expected += FormatScanTime(1330938420);
  expected += "3|";
  expected += dir / "report.doc";
  EXPECT_EQ(lines[0], expected);
  EXPECT_EQ(lines[0], FoundFileLine(1330938420, 3 * kMiB, dir / "report.doc"));
}

// The walk's records carry the exact size and time and the full path; the lines are made from
// them (a file of 1.5 MiB shows as 2 MB, its record keeps every byte).
TEST(FindLargeFiles, RecordsUnderTheLines) {
  TempDir dir;
  MakeSparseFile(dir / "one and a half", kMiB + kMiB / 2);
  MakeSparseFile(dir / "deep/five", 5 * kMiB);
  WriteFile(dir / "small", "s");
  test::SetMTime(dir / "one and a half", 1330938457);
  NoFindMaxFilesEvents none;
  const std::vector<EntryRecord> found = FindLargeFiles(dir.Path(), kAnyExtension, 1, none);
  ASSERT_EQ(found.size(), 2u);
  std::map<std::string, uint64_t> sizes;
  for (const EntryRecord& f : found) {
    sizes[f.name] = f.bytes;
    EXPECT_EQ(f.kind, EntryKind::File);
    EXPECT_FALSE(f.link);
    EXPECT_TRUE(f.name != dir / "one and a half" || f.mtime == 1330938457) << f.mtime;
  }
  EXPECT_EQ(sizes, (std::map<std::string, uint64_t>{{dir / "one and a half", kMiB + kMiB / 2},
                                                    {dir / "deep/five", 5 * kMiB}}));
  std::vector<std::string> lines;
  for (const EntryRecord& f : found) lines.push_back(FoundFileLine(f));
  EXPECT_EQ(lines, Find(dir.Path(), 1));
  EXPECT_EQ(BySize(lines)[dir / "one and a half"], "2");
}

TEST(FindMaxFiles, ThresholdTable) {
  TempDir dir;
  WriteFile(dir / "empty.txt", "");
  WriteFile(dir / "below.bin", std::string(kMiB - 1, 'a'));
  WriteFile(dir / "exact.bin", std::string(kMiB, 'a'));
  WriteFile(dir / "half.bin", std::string(kMiB + kMiB / 2, 'a'));
  MakeSparseFile(dir / "sub/huge.iso", 5ULL << 30);
  const std::string empty = dir / "empty.txt", below = dir / "below.bin", exact = dir / "exact.bin",
                    half = dir / "half.bin", huge = dir / "sub/huge.iso";
  struct Case {
    int32_t threshold;
    std::map<std::string, std::string> expected;
  };
  const Case cases[] = {
      {0, {{empty, "0"}, {below, "1"}, {exact, "1"}, {half, "2"}, {huge, "5,120"}}},
      {-3, {{empty, "0"}, {below, "1"}, {exact, "1"}, {half, "2"}, {huge, "5,120"}}},
      {1, {{exact, "1"}, {half, "2"}, {huge, "5,120"}}},  // 1,048,576 listed, 1,048,575 not
      {2, {{huge, "5,120"}}},                             // 1.5 MiB shows "2" but is below 2
      {5120, {{huge, "5,120"}}},
      {5121, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(BySize(Find(dir.Path(), c.threshold)), c.expected) << c.threshold;
}

TEST(FindMaxFiles, MissingFolderOrFileGivesNothing) {
  TempDir dir;
  WriteFile(dir / "file.txt", "x");
  EXPECT_TRUE(Find(dir / "absent", 0).empty());
  EXPECT_TRUE(Find(dir / "file.txt", 0).empty());
  EXPECT_TRUE(Find("", 0).empty());
  EXPECT_TRUE(Find("   ", 0).empty());
}

TEST(FindMaxFiles, HiddenFilesListedAndHiddenFoldersSearched) {
  TempDir dir;
  WriteFile(dir / ".hidden.txt", "a");
  WriteFile(dir / ".secret/inner.txt", "b");
  WriteFile(dir / "sys.dat", "c");
  // On Windows the names do not hide anything: the attributes do.
  fs::SetAttributes(dir / ".hidden.txt", fs::kAttrHidden);
  fs::SetAttributes(dir / ".secret", fs::kAttrHidden | fs::kAttrSystem | fs::kAttrDirectory);
  fs::SetAttributes(dir / "sys.dat", fs::kAttrHidden | fs::kAttrSystem);
  const auto found = Paths(Find(dir.Path(), 0));
  EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
            (std::set<std::string>{dir / ".hidden.txt", dir / ".secret/inner.txt", dir / "sys.dat"}));
  fs::SetAttributes(dir / "sys.dat", 0);
  fs::SetAttributes(dir / ".hidden.txt", 0);
}

TEST(FindMaxFiles, ExtensionFilterIgnoresCase) {
  TempDir dir;
  for (const char* name : {"a.txt", "b.TxT", "c.txt.bak", "noext", "d.tx"}) WriteFile(dir / name, "x");
  WriteFile(dir / "sub.txt/e.TXT", "x");
  const auto found = Paths(Find(dir.Path(), 0, ".TXT"));
  EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
            (std::set<std::string>{dir / "a.txt", dir / "b.TxT", dir / "sub.txt/e.TXT"}));
  EXPECT_EQ(Find(dir.Path(), 0, kAnyExtension).size(), 6u);
}

// The expected depth-first order, from the order in which the file system enumerates each
// folder: a subfolder's files stand where the subfolder stands among its siblings.
void ExpectedOrder(const std::string& folder, std::vector<std::string>& out) {
  fs::DirReader reader(folder);
  while (reader.Next()) {
    const std::string path = fs::JoinPath(folder, reader.Name());
    if (fs::IsDirectory(path))
      ExpectedOrder(path, out);
    else
      out.push_back(path);
  }
}

TEST(FindMaxFiles, DepthFirstInEnumerationOrder) {
  TempDir dir;
  for (const char* name : {"a1", "a2", "b/b1", "b/b2", "b/c/c1", "b/c/c2", "b/c/c3", "b/b3", "d/d1", "e",
                           "f/g/h/i/deep", "empty/.keep"})
    WriteFile(dir / name, "x");
  std::vector<std::string> expected;
  ExpectedOrder(dir.Path(), expected);
  ASSERT_EQ(expected.size(), 12u);
  EXPECT_EQ(Paths(Find(dir.Path(), 0)), expected);

  // And each folder's files stand together, whatever the enumeration order was.
  const auto found = Paths(Find(dir.Path(), 0));
  for (const std::string& prefix : {dir / "b", dir / "b/c", dir / "f"}) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < found.size(); ++i)
      if (found[i].rfind(prefix + kPathSep, 0) == 0) at.push_back(i);
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at.back() - at.front() + 1, at.size()) << prefix;
  }
}

// Records what the walk reports; can stop after a given number of examined entries.
class Recorder : public FindMaxFilesEvents {
 public:
  void FolderOpened(const std::string&) override { ++folders; }
  void EntrySeen() override { ++entries; }
  void FileCounted(int count) override { counts.push_back(count); }
  bool ShouldStop() override {
    ++stopTests;
    return stopAfter > 0 && stopTests >= stopAfter;
  }
  int folders = 0;
  int entries = 0;
  int stopTests = 0;
  int stopAfter = 0;
  std::vector<int> counts;
};

TEST(FindMaxFiles, ReportsFoldersEntriesAndPerFolderCounts) {
  TempDir dir;
  for (const char* name : {"t1", "t2", "t3", "sub/s1", "sub/s2", "sub/s3", "sub/s4"})
    WriteFile(dir / name, "x");
  MakeDirs(dir / "sub/none");
  Recorder r;
  EXPECT_EQ(FindMaxFiles(dir.Path(), kAnyExtension, 0, r).size(), 7u);
  EXPECT_EQ(r.folders, 3);
  EXPECT_EQ(r.entries, 3 + 1 + 4 + 1);
  // Each folder counts its own files from 1: the counts are 1..3 and 1..4 interleaved.
  std::vector<int> counts = r.counts;
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 2, 3, 3, 4}));
}

TEST(FindMaxFiles, StopEndsEveryLevelAndKeepsWhatWasFound) {
  TempDir dir;
  for (const char* name : {"a/b/c/f1", "a/b/c/f2", "a/b/f3", "a/f4", "f5", "f6"}) WriteFile(dir / name, "x");
  for (int stopAfter = 1; stopAfter <= 4; ++stopAfter) {
    Recorder r;
    r.stopAfter = stopAfter;
    const auto lines = FindMaxFiles(dir.Path(), kAnyExtension, 0, r);
    // No entry is examined after the stop answer: every level ends at once.
    EXPECT_EQ(r.stopTests, stopAfter);
    EXPECT_LE(lines.size(), static_cast<std::size_t>(stopAfter));
    // What was found is the start of the full result.
    const auto all = Find(dir.Path(), 0);
    ASSERT_LE(lines.size(), all.size());
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), all.begin()));
  }
}

TEST(FindMaxFiles, LinksAreNeverFollowed) {
  TempDir dir;
  TempDir outside;
  MakeSparseFile(dir / "tree/big.bin", 3 * kMiB);
  MakeSparseFile(outside / "far.bin", 3 * kMiB);
  MakeDirs(dir / "tree/sub");
  if (!fs::CreateSymlink("..", dir / "tree/sub/loop", true))
    GTEST_SKIP() << "this system refuses symbolic links here";
  ASSERT_TRUE(fs::CreateSymlink(dir / "tree", dir / "tree/sub/again", true));
  ASSERT_TRUE(fs::CreateSymlink(outside.Path(), dir / "tree/outside", true));
  ASSERT_TRUE(fs::CreateSymlink(dir / "tree/big.bin", dir / "tree/big-link", false));
  ASSERT_TRUE(fs::CreateSymlink(dir / "nowhere", dir / "tree/dangling", false));

  // The cycle ends, the linked trees are not walked, and each file is listed once.
  EXPECT_EQ(Paths(Find(dir / "tree", 1)), std::vector<std::string>{dir / "tree/big.bin"});
  if (test::UnderWine())
    GTEST_SKIP() << "Wine shows a link to a file as its target and hides a dangling link";
  // A link to a file is measured as the link itself, a tiny entry, not as its 3 MiB target.
  const auto all = BySize(Find(dir / "tree", 0));
  EXPECT_EQ(all,
            (std::map<std::string, std::string>{
                {dir / "tree/big.bin", "3"}, {dir / "tree/big-link", "0"}, {dir / "tree/dangling", "0"}}));
}

#ifndef _WIN32
// Restores a folder's permissions when the test ends, so that the temporary tree can go.
struct ModeGuard {
  std::string path;
  ~ModeGuard() { chmod(path.c_str(), 0755); }
};

std::vector<std::string> FindAsUnprivileged(const std::string& folder) {
  // Root reads every folder: the walk runs as an ordinary user.
  const std::string text = test::RunUnprivileged([&] {
    std::string out;
    for (const std::string& path : Paths(Find(folder, 0))) out += path + "\n";
    return out;
  });
  std::vector<std::string> paths;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    paths.push_back(text.substr(start, end - start));
  if (paths.empty() && !text.empty()) paths.push_back(text);  // "child failed" and the like
  return paths;
}

TEST(FindMaxFiles, UnreadableSubfolderIsPassedOver) {
  TempDir dir;
  WriteFile(dir / "a/one.txt", "1");
  WriteFile(dir / "locked/hidden.txt", "2");
  WriteFile(dir / "z/two.txt", "3");
  WriteFile(dir / "three.txt", "4");
  chmod(dir.Path().c_str(), 0755);
  ModeGuard guard{dir / "locked"};
  ASSERT_EQ(chmod((dir / "locked").c_str(), 0), 0);
  const auto found = FindAsUnprivileged(dir.Path());
  EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
            (std::set<std::string>{dir / "a/one.txt", dir / "z/two.txt", dir / "three.txt"}));
}
#else
TEST(FindMaxFiles, UnreadableSubfolderIsPassedOver) {
  GTEST_SKIP() << "folder permissions are tested on POSIX, where a non-root user can be made";
}
#endif

}  // namespace
}  // namespace zelvo
