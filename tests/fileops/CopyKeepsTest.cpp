// What a pasted file keeps and what it never gets, how a stopped copy ends, and that a folder
// that cannot be read completely is a failure. POSIX: modes, holes and an unprivileged reader.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeSnapshot.h"
#include "fileops/FileCopy.h"
#include "fileops/FolderCopy.h"
#include "fileops/PasteEntry.h"
#include "platform/Fs.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace zelvo {
namespace {

using test::TempDir;
using test::WriteFile;

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

// A file of `size` bytes with one block of data in the middle and holes around it.
void MakeHoleyFile(const std::string& path, off_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, size), 0);
  ASSERT_EQ(pwrite(fd, "data in the middle", 18, size / 2), 18);
  close(fd);
}

// Each way a file is pasted: alone (the 复件 series) and inside a pasted folder.
struct PasteWay {
  const char* what;
  std::string (*paste)(const TempDir& dir, const std::string& name);  // the copy's path
};

const PasteWay kWays[] = {
    {"a file pasted alone",
     [](const TempDir& dir, const std::string& name) {
       const PasteEntryResult r = PasteEntry(dir / ("src/" + name), dir / "dst/");
       EXPECT_TRUE(r.ok) << r.reason;
       return r.target;
     }},
    {"a file inside a pasted folder",
     [](const TempDir& dir, const std::string& name) {
       const PasteEntryResult r = PasteEntry(dir / "src/", dir / "dst/");
       EXPECT_TRUE(r.ok) << r.reason;
       return dir / ("dst/src/" + name);
     }},
};

TEST(CopyKeeps, TimeReadOnlyAndHolesButNeverSetIdBits) {
  for (const PasteWay& way : kWays) {
    TempDir dir;
    test::MakeDirs(dir / "dst");
    WriteFile(dir / "src/setid", "#!/bin/sh\n");
    ASSERT_EQ(chmod((dir / "src/setid").c_str(), 06755), 0);
    WriteFile(dir / "src/ro.txt", "read only");
    ASSERT_EQ(chmod((dir / "src/ro.txt").c_str(), 0444), 0);
    test::SetMTime(dir / "src/ro.txt", 1000000000);
    MakeHoleyFile(dir / "src/holes.img", off_t{256} << 20);

    const struct stat setid = StatOf(way.paste(dir, "setid"));
    EXPECT_EQ(setid.st_mode & 07777, 0755u) << way.what;

    const std::string ro = way.paste(dir, "ro.txt");
    const struct stat roSt = StatOf(ro);
    EXPECT_EQ(roSt.st_mode & 0777, 0444u) << way.what;
    EXPECT_EQ(roSt.st_mtim.tv_sec, 1000000000) << way.what;
    EXPECT_EQ(test::ReadFile(ro), "read only") << way.what;

    const std::string holes = way.paste(dir, "holes.img");
    const struct stat holesSt = StatOf(holes);
    EXPECT_EQ(holesSt.st_size, off_t{256} << 20) << way.what;
    EXPECT_LE(holesSt.st_blocks * 512, StatOf(dir / "src/holes.img").st_blocks * 512 + (1 << 20)) << way.what;
    char buf[18] = {};
    const int fd = open(holes.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(pread(fd, buf, sizeof buf, off_t{128} << 20), 18);
    close(fd);
    EXPECT_EQ(std::string(buf, sizeof buf), "data in the middle") << way.what;
  }
}

// A progress that asks to stop once some bytes have gone.
class StopAfterBytes : public Progress {
 public:
  void Bytes(uint64_t bytes) override { seen_ += bytes; }
  bool StopRequested() const override { return seen_ > 0; }
  uint64_t Seen() const { return seen_; }

 private:
  uint64_t seen_ = 0;
};

TEST(CopyKeeps, AStoppedCopyLeavesNoFileUnderTheRealName) {
  TempDir dir;
  test::MakeDirs(dir / "dst");
  // Real data, no holes: the copy has to move it in chunks.
  std::string content(64 << 20, '\0');
  for (std::size_t i = 0; i < content.size(); i += 4096) content[i] = static_cast<char>('a' + i % 26);
  WriteFile(dir / "src/big.bin", content);
  content.clear();

  StopAfterBytes single;
  const PasteEntryResult file = PasteEntry(dir / "src/big.bin", dir / "dst/", &single);
  EXPECT_FALSE(file.ok);
  EXPECT_TRUE(file.stopped);
  EXPECT_GT(single.Seen(), 0u);
  EXPECT_LT(single.Seen(), uint64_t{64} << 20);

  StopAfterBytes folder;
  const PasteEntryResult tree = PasteEntry(dir / "src/", dir / "dst/", &folder);
  EXPECT_FALSE(tree.ok);
  EXPECT_TRUE(tree.stopped);
  EXPECT_NE(tree.reason.find("stopped"), std::string::npos) << tree.reason;
  // Nothing but the folder the paste made, and in it no file at all.
  EXPECT_EQ(test::SnapshotTree(dir / "dst"), (std::vector<std::string>{"d src/"}));
}

TEST(CopyKeeps, AFolderThatCannotBeReadCompletelyIsAFailure) {
  TempDir dir;
  WriteFile(dir / "src/a.txt", "a");
  WriteFile(dir / "src/locked/secret.txt", "s");
  WriteFile(dir / "src/z.txt", "z");
  ASSERT_EQ(chmod((dir / "src/locked").c_str(), 0), 0);
  test::MakeDirs(dir / "dst");
  ASSERT_EQ(chmod((dir / "dst").c_str(), 0777), 0);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string outcome = test::RunUnprivileged([&] {
    const PasteEntryResult r = PasteEntry(dir / "src/", dir / "dst/");
    return std::string(r.ok ? "ok" : "failed") + "|" + r.reason;
  });
  chmod((dir / "src/locked").c_str(), 0755);
  EXPECT_EQ(outcome.substr(0, outcome.find('|')), "failed") << outcome;
  EXPECT_NE(outcome.find("locked"), std::string::npos) << outcome;
  EXPECT_NE(outcome.find("Permission denied"), std::string::npos) << outcome;
  // What could be read was copied.
  EXPECT_EQ(test::ReadFile(dir / "dst/src/a.txt"), "a");
  EXPECT_EQ(test::ReadFile(dir / "dst/src/z.txt"), "z");
}

TEST(CopyKeeps, AFailureNamesThePathAndTheSystemsReason) {
  TempDir dir;
  WriteFile(dir / "src/a.txt", "a");
  test::MakeDirs(dir / "dst");
  ASSERT_EQ(chmod((dir / "dst").c_str(), 0555), 0);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string reason =
      test::RunUnprivileged([&] { return PasteEntry(dir / "src/a.txt", dir / "dst/").reason; });
  chmod((dir / "dst").c_str(), 0755);
  EXPECT_EQ(reason,
            "copying '" + dir / "src/a.txt" + "' into '" + dir / "dst/" + "' failed: Permission denied");
  EXPECT_TRUE(test::SnapshotTree(dir / "dst").empty());
}

}  // namespace
}  // namespace zelvo
