// What the Recycle Bin receives from a move to the trash. Under Wine the bin is the host's
// freedesktop.org trash: the test's registration points XDG_DATA_HOME at a folder of the build,
// which the test reads through Wine's Z: drive (the host's root).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "ExactFiles.h"
#include "fileops/Trash.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The host's trash folder as a Windows path, or "" when this does not run under Wine with the
// test's own XDG_DATA_HOME.
std::string HostTrash() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (!data || data[0] != '/') return {};
  std::string home = std::string("Z:") + data;
  for (char& c : home)
    if (c == '/') c = '\\';
  // Wine cancels the move when the folder that holds the trash is missing: it is made here.
  fs::CreateDirectories(home);
  return home + "\\Trash";
}

// A name of this run only: the temporary folder's own name in it.
std::string UniqueName(const TempDir& dir, const std::string& stem) {
  const std::string& path = dir.Path();
  return stem + "-" + path.substr(path.find_last_of("\\/") + 1);
}

TEST(RecycleBin, FilesAndFoldersArriveInTheBinWithTheirOrigin) {
  const std::string bin = HostTrash();
  if (bin.empty()) GTEST_SKIP() << "needs Wine and the XDG_DATA_HOME of the test's registration";
  TempDir dir;
  const std::string file = UniqueName(dir, "回收 文件") + ".txt";
  const std::string folder = UniqueName(dir, "folder");
  WriteFile(dir / file, "to the bin");
  WriteFile(dir / (folder + "/inner.txt"), "inner");
  for (const std::string& name : {file, folder}) {
    const TrashResult r = TrashEntry(dir / name);
    ASSERT_TRUE(r.trashed) << name << ": " << r.reason;
    EXPECT_FALSE(fs::Exists(dir / name)) << name;
    const std::string info = ReadFile(bin + "\\info\\" + name + ".trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]", 0), 0u) << name << ": " << info;
    EXPECT_NE(info.find("DeletionDate="), std::string::npos) << info;
  }
  EXPECT_EQ(ReadFile(bin + "\\files\\" + file), "to the bin");
  EXPECT_EQ(ReadFile(bin + "\\files\\" + folder + "\\inner.txt"), "inner");
  for (const std::string& name : {file, folder}) {
    test::RemoveTree(bin + "\\files\\" + name);
    fs::DeleteFile(bin + "\\info\\" + name + ".trashinfo");
  }
}

// A path the shell's operation cannot take is refused as one no bin can hold: left in place,
// never deleted for good.
TEST(RecycleBin, APathTooLongForTheShellStaysAndSaysSo) {
  TempDir dir;
  std::string path = dir.Path();
  while (path.size() < 300) {
    path += "\\" + std::string(40, 'd');
    test::exact::MakeDir(path);
  }
  test::exact::Write(path + "\\keep.txt", "stays");
  const TrashResult r = TrashEntry(path + "\\keep.txt");
  EXPECT_FALSE(r.trashed);
  EXPECT_TRUE(r.noTrash) << r.reason;
  EXPECT_NE(r.reason.find("too long for the Recycle Bin"), std::string::npos) << r.reason;
  EXPECT_EQ(test::exact::Read(path + "\\keep.txt"), "stays");
}

TEST(RecycleBin, AMissingEntryIsAFailureThatSaysSo) {
  TempDir dir;
  const TrashResult r = TrashEntry(dir / "missing.txt");
  EXPECT_FALSE(r.trashed);
  EXPECT_FALSE(r.noTrash);
  EXPECT_NE(r.reason.find("no such file or folder"), std::string::npos) << r.reason;
}

}  // namespace
}  // namespace zelvo
