// Another file system mounted inside a tree on the host side, met under Wine as a folder of
// another volume: the delete and the emptying never enter it, say so, and leave what is on it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "ExactFiles.h"
#include "cache/DeleteDirectory.h"
#include "fileops/FolderDelete.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

namespace exact = test::exact;

class HostMount : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* host = std::getenv("ZELVO_HOST_MOUNT");
    if (!host || !*host) GTEST_SKIP() << "no host-side mount here";
    std::string folder = host;
    for (char& c : folder)
      if (c == '/') c = '\\';
    tree_ = "Z:" + folder + "\\tree";
    if (!exact::Exists(tree_ + "\\mnt\\keep.txt")) GTEST_SKIP() << "the host could not mount a file system";
  }
  // The walk's reason for leaving the mount: its own, or (under Wine, which cannot name what lies
  // on the mounted file system) the system's "not the same device".
  static bool SaysAnotherFileSystem(const std::string& reason) {
    return reason.find("another file system") != std::string::npos ||
           reason.find(fs::ErrorText(ERROR_NOT_SAME_DEVICE)) != std::string::npos;
  }
  void ExpectMountUntouched() {
    EXPECT_EQ(exact::Snapshot(tree_ + "\\mnt"),
              (std::vector<std::string>{"d inner/", "f inner/keep2.txt = kept too", "f keep.txt = kept"}));
  }

  std::string tree_;
};

TEST_F(HostMount, TheMountIsSeenAsOne) {
  EXPECT_TRUE(fs::IsMountPoint(tree_ + "\\mnt"));
  EXPECT_FALSE(fs::IsMountPoint(tree_ + "\\own"));
  EXPECT_FALSE(fs::IsMountPoint(tree_));
}

TEST_F(HostMount, EmptyingAndDeleteLeaveTheMountedFileSystem) {
  const EmptyResult emptied = DeleteDirectory(tree_);
  EXPECT_FALSE(exact::Exists(tree_ + "\\own"));
  EXPECT_TRUE(SaysAnotherFileSystem(emptied.reason)) << emptied.reason;
  ExpectMountUntouched();

  const DeleteResult deleted = DeleteFolderTree(tree_);
  EXPECT_FALSE(deleted.gone);
  EXPECT_TRUE(SaysAnotherFileSystem(deleted.reason)) << deleted.reason;
  ExpectMountUntouched();
}

}  // namespace
}  // namespace zelvo
