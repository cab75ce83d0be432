// Every failure line of zelvo-cli copy and delete names the path and the system's reason, from
// real causes: a full file system (a small tmpfs) and files that cannot be deleted (immutable on
// POSIX, held open on Windows).
#include <gtest/gtest.h>

#include <memory>

#include "cli/CliRun.h"
#include "fileops/StubbornEntries.h"
#include "platform/Fs.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

namespace zelvo::test {
namespace {

#ifdef _WIN32
constexpr char kInUse[] = "";  // the platform's text for a file held open differs between versions
#else
constexpr char kInUse[] = "Operation not permitted";
#endif

TEST(CliFailureReasons, CopyIntoAFullFileSystemNamesTheFileAndTheReason) {
  TempDir dir;
  SmallFileSystem small(dir / "small", 64);
  if (!small.Refusal().empty()) GTEST_SKIP() << small.Refusal();
  WriteFile(dir / "big.bin", std::string(1 << 20, 'b'));
  WriteFile(dir / "tiny.txt", "t");
  const CliResult r = RunCli({"copy", dir / "big.bin", dir / "tiny.txt", "--into", dir / "small"});
  EXPECT_EQ(r.code, 1);
  const auto lines = Lines(r.err);
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_EQ(lines[0].rfind("zelvo-cli: copying '", 0), 0u) << r.err;
  EXPECT_NE(lines[0].find(dir / "big.bin"), std::string::npos) << r.err;
  EXPECT_NE(lines[0].find("' failed: No space left on device"), std::string::npos) << r.err;
  // Nothing of the big file is left; the small one still went.
  fs::DirReader reader(dir / "small");
  std::vector<std::string> names;
  while (reader.Next()) names.push_back(reader.Name());
  EXPECT_EQ(names, std::vector<std::string>{"tiny.txt"});
}

TEST(CliFailureReasons, DeleteNamesWhatStayedAndWhy) {
  TempDir dir;
  WriteFile(dir / "held.txt", "h");
  WriteFile(dir / "tree/inner/held2.txt", "h");
  WriteFile(dir / "free.txt", "f");
  std::vector<std::unique_ptr<UndeletableFile>> holds;
  for (const char* name : {"held.txt", "tree/inner/held2.txt"}) {
    holds.push_back(std::make_unique<UndeletableFile>(dir / name));
    if (!holds.back()->Refusal().empty()) GTEST_SKIP() << holds.back()->Refusal();
  }
  const CliResult r = RunCli({"delete", dir / "held.txt", dir / "tree", dir / "free.txt"});
  holds.clear();
  EXPECT_EQ(r.code, 1);
  const auto lines = Lines(r.err);
  ASSERT_EQ(lines.size(), 2u) << r.err;
  // The file itself, and for the folder the entry inside that stayed.
  EXPECT_EQ(lines[0].rfind("zelvo-cli: deleting '" + (dir / "held.txt") + "' failed: " + kInUse, 0), 0u)
      << r.err;
  EXPECT_EQ(
      lines[1].rfind("zelvo-cli: deleting '" + (dir / "tree/inner/held2.txt") + "' failed: " + kInUse, 0), 0u)
      << r.err;
  EXPECT_FALSE(fs::Exists(dir / "free.txt"));
  EXPECT_EQ(ReadFile(dir / "tree/inner/held2.txt"), "h");
}

TEST(CliFailureReasons, EmptyCacheNamesWhatStayedAndWhy) {
  TempDir dir;
  // A folder typed by hand is emptied only inside the home folder.
  EnvVar home(
#ifdef _WIN32
      "USERPROFILE",
#else
      "HOME",
#endif
      dir.Path());
  const std::string cache = dir / "cache";
  WriteFile(cache + kPathSep + Native("sub/held.dat"), "h");
  WriteFile(cache + kPathSep + "gone.dat", "g");
  UndeletableFile hold(cache + kPathSep + Native("sub/held.dat"));
  if (!hold.Refusal().empty()) GTEST_SKIP() << hold.Refusal();
  const CliResult r = RunCli({"empty-cache", cache});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("entries left in '" + cache + "': deleting '" + cache + kPathSep +
                       Native("sub/held.dat") + "' failed: " + kInUse),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::Exists(cache + kPathSep + "gone.dat"));
}

}  // namespace
}  // namespace zelvo::test
