// SIGTERM, SIGINT and SIGKILL sent to the real zelvo-cli program while it copies a large file or
// deletes many folders: a stopped copy leaves nothing behind under any name, a killed one never a
// short file under the real name, a stopped delete names what it did not delete.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "cli/CliProcess.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

namespace zelvo::test {
namespace {

constexpr uint64_t kBigSize = 1ull << 30;

// The names in `folder`.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  fs::DirReader reader(folder);
  while (reader.Next()) names.push_back(reader.Name());
  return names;
}

// A real 1 GiB file whose every block is written (not sparse), made once for all the tests.
class CliStop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    source_ = new TempDir;
    const std::string path = *source_ / "big.bin";
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string chunk(1 << 20, '\xAB');
    for (uint64_t written = 0; written < kBigSize; written += chunk.size())
      ASSERT_EQ(write(fd, chunk.data(), chunk.size()), static_cast<ssize_t>(chunk.size()));
    ASSERT_EQ(close(fd), 0);
  }
  static void TearDownTestSuite() {
    delete source_;
    source_ = nullptr;
  }
  static std::string Big() { return *source_ / "big.bin"; }

  static TempDir* source_;
};
TempDir* CliStop::source_ = nullptr;

TEST_F(CliStop, ASignalDuringALargeCopyEndsWithItsCodeAndLeavesNothing) {
  struct stat st {};
  ASSERT_EQ(stat(Big().c_str(), &st), 0);
  ASSERT_GE(static_cast<uint64_t>(st.st_blocks) * 512, kBigSize) << "the source must not be sparse";
  const struct {
    int signal;
    int code;
    const char* name;
  } cases[] = {{SIGTERM, 143, "SIGTERM"}, {SIGINT, 130, "SIGINT"}};
  for (const auto& c : cases) {
    TempDir dest;
    CliProcess p = StartCli({"copy", Big(), "--into", dest.Path()});
    // Sent while the file is being written.
    ASSERT_TRUE(WaitFor([&] { return CatchesSignal(p.pid, c.signal) && WritesInto(p.pid, dest.Path()); }))
        << c.name;
    ASSERT_EQ(kill(p.pid, c.signal), 0);
    const CliEnd end = WaitForEnd(p);
    ASSERT_TRUE(WIFEXITED(end.status)) << c.name << ": ended by the signal instead of stopping cleanly";
    EXPECT_EQ(WEXITSTATUS(end.status), c.code) << c.name << "\n" << end.err;
    EXPECT_NE(end.err.find(std::string("stopped by ") + c.name + "; not copied: '" + Big() + "'"),
              std::string::npos)
        << end.err;
    // Neither the real name nor a temporary one is left.
    EXPECT_EQ(Names(dest.Path()), std::vector<std::string>{}) << c.name;
  }
}

TEST_F(CliStop, AKilledCopyNeverLeavesAShortFileUnderTheRealName) {
  TempDir dest;
  CliProcess p = StartCli({"copy", Big(), "--into", dest.Path()});
  // Killed while the file is being written.
  ASSERT_TRUE(WaitFor([&] { return WritesInto(p.pid, dest.Path()); }));
  ASSERT_EQ(kill(p.pid, SIGKILL), 0);
  const CliEnd end = WaitForEnd(p);
  ASSERT_TRUE(WIFSIGNALED(end.status));
  struct stat st {};
  EXPECT_NE(stat((dest / "big.bin").c_str(), &st), 0)
      << "a file of " << st.st_size << " bytes under the real name";
}

TEST(CliStopDelete, ASignalBetweenEntriesNamesWhatWasNotDeleted) {
  TempDir dir;
  const std::vector<std::string> paths = MakeManyEntries(dir.Path(), 300, 300);
  std::vector<std::string> args{"delete"};
  args.insert(args.end(), paths.begin(), paths.end());
  CliProcess p = StartCli(args);
  ASSERT_TRUE(WaitFor([&] { return CatchesSignal(p.pid, SIGTERM); }));
  ASSERT_EQ(kill(p.pid, SIGTERM), 0);
  const CliEnd end = WaitForEnd(p);
  ASSERT_TRUE(WIFEXITED(end.status)) << "ended by the signal instead of stopping cleanly";
  EXPECT_EQ(WEXITSTATUS(end.status), 143) << end.err;
  const std::string::size_type named = end.err.find("zelvo-cli: stopped by SIGTERM; not deleted:");
  ASSERT_NE(named, std::string::npos) << end.err;
  // Each path named as not deleted is still there, every other one is gone.
  int kept = 0;
  for (const std::string& path : paths) {
    const bool listed = end.err.find(" '" + path + "'", named) != std::string::npos;
    EXPECT_EQ(fs::Exists(path), listed) << path;
    kept += listed;
  }
  EXPECT_GT(kept, 0);
}

// How many entries the folder `path` holds now.
std::size_t EntryCount(const std::string& path) {
  std::size_t n = 0;
  fs::DirReader reader(path);
  while (reader.Next()) ++n;
  return n;
}

TEST(CliStopDelete, AFolderStoppedMidwayIsNamedAsPartlyDeletedWithWhatWent) {
  TempDir dir;
  const std::string tree = dir / "tree";
  constexpr std::size_t kFiles = 40000;
  MakeDirs(tree);
  for (std::size_t i = 0; i < kFiles; ++i) {
    const int fd = open((tree + "/f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  CliProcess p = StartCli({"delete", tree});
  // Sent once the walk has removed some of the folder's entries.
  ASSERT_TRUE(WaitFor([&] { return CatchesSignal(p.pid, SIGTERM) && EntryCount(tree) < kFiles; }));
  ASSERT_EQ(kill(p.pid, SIGTERM), 0);
  const CliEnd end = WaitForEnd(p);
  ASSERT_TRUE(WIFEXITED(end.status));
  const std::size_t left = EntryCount(tree);
  if (left == 0) GTEST_SKIP() << "the delete ended before the signal came";
  EXPECT_EQ(WEXITSTATUS(end.status), 143) << end.err;
  EXPECT_NE(end.err.find("zelvo-cli: '" + tree + "' partly deleted: " + std::to_string(kFiles - left) +
                         " entries removed, the rest stays"),
            std::string::npos)
      << end.err;
  EXPECT_NE(
      end.out.find("删除文件夹:" + tree + " 只删除了一部分(已删除 " + std::to_string(kFiles - left) + " 项)"),
      std::string::npos)
      << end.out;
  EXPECT_NE(end.err.find("not deleted: '" + tree + "'"), std::string::npos) << end.err;
}

}  // namespace
}  // namespace zelvo::test
