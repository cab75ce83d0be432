// Trees whose paths are far longer than the 260 characters of the ordinary Windows path rules:
// listing, the large-file search, copy, delete and emptying reach their deepest entries.
#include <gtest/gtest.h>

#include <algorithm>

#include "ExactFiles.h"
#include "browser/ScanFolder.h"
#include "cache/DeleteDirectory.h"
#include "fileops/FileCopy.h"
#include "fileops/FolderCopy.h"
#include "fileops/FolderDelete.h"
#include "finder/FindMaxFiles.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;
namespace exact = test::exact;

// 60 levels of 40-character names: the deepest folder's path is about 2,500 characters long
// (under Wine, the host path behind it stays within the host's 4,096-byte limit). Files at the
// top, half-way and at the bottom, one of them named with a trailing dot.
class LongPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = tmp_ / "long";
    exact::MakeDir(top_);
    exact::Write(top_ + "\\top.txt", "top");
    std::string path = top_;
    for (int level = 0; level < 60; ++level) {
      std::string name = "level-" + std::to_string(level) + "-";
      name.resize(40, 'x');
      path += "\\" + name;
      exact::MakeDir(path);
      if (level == 30) exact::Write(path + "\\middle.txt", "middle");
    }
    deepest_ = path;
    exact::Write(deepest_ + "\\deep.bin", std::string(3000, 'd'));
    exact::Write(deepest_ + "\\end.", "end with a dot");
    ASSERT_GT(deepest_.size(), 2400u);
  }

  TempDir tmp_;
  std::string top_;
  std::string deepest_;
};

TEST_F(LongPaths, TheDeepestFolderIsListedAndSearched) {
  const std::string listing = ScanFolder(deepest_ + "\\");
  EXPECT_NE(listing.find("|deep.bin\r\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("|end.\r\n"), std::string::npos) << listing;

  NoFindMaxFilesEvents events;
  std::vector<std::string> found;
  for (const std::string& line : FindMaxFiles(top_, kAnyExtension, 0, events))
    found.push_back(line.substr(line.find('|') + 1));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found.size(), 4u);
  EXPECT_NE(std::find(found.begin(), found.end(), deepest_ + "\\deep.bin"), found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), deepest_ + "\\end."), found.end());
}

TEST_F(LongPaths, AFolderIsCopiedToItsDeepestFile) {
  exact::MakeDir(tmp_ / "into");
  const FolderPasteResult r = PasteFolder(top_ + "\\", tmp_ / "into\\");
  ASSERT_EQ(r.status, FolderPasteStatus::Pasted);
  EXPECT_EQ(r.report.failedFiles, 0u);
  EXPECT_EQ(r.report.failedFolders, 0u);
  EXPECT_EQ(exact::Snapshot(tmp_ / "into\\long"), exact::Snapshot(top_));

  // A single file far down, pasted beside itself.
  const FileCopyResult file = CopyFileToFreeName(deepest_ + "\\end.", deepest_ + "\\end.");
  EXPECT_TRUE(file.copied);
  EXPECT_EQ(file.target, deepest_ + "\\复件(1)end.");
  EXPECT_EQ(exact::Read(deepest_ + "\\复件(1)end."), "end with a dot");
}

TEST_F(LongPaths, DeleteAndEmptyingReachTheBottom) {
  exact::MakeDir(tmp_ / "copy");
  TreeCopyReport report;
  CopyFolderTree(top_, tmp_ / "copy\\long", report);
  ASSERT_EQ(exact::Snapshot(tmp_ / "copy\\long"), exact::Snapshot(top_));

  EXPECT_TRUE(DeleteFolderTree(top_));
  EXPECT_FALSE(exact::Exists(top_));

  ASSERT_EQ(WhyRefused(tmp_ / "copy\\long"), CacheRefusal::None);
  EXPECT_TRUE(DeleteDirectory(tmp_ / "copy\\long"));
  EXPECT_TRUE(exact::Snapshot(tmp_ / "copy\\long").empty());
  EXPECT_TRUE(exact::Exists(tmp_ / "copy\\long"));
}

}  // namespace
}  // namespace zelvo
