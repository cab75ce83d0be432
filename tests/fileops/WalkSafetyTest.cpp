// The walks that change the file system (delete, copy, cache emptying) under another process that
// swaps folders and links while they run, inside trees with mounts, and at depths far beyond any
// path length or handle limit. POSIX only: the swaps, mounts and limits are driven for real.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Swapper.h"
#include "TreeSnapshot.h"
#include "browser/ScanFolder.h"
#include "cache/DeleteDirectory.h"
#include "common/Deletable.h"
#include "fileops/FolderCopy.h"
#include "fileops/FolderDelete.h"
#include "fileops/MoveEntry.h"
#include "fileops/PasteEntry.h"
#include "finder/FindMaxFiles.h"
#include "platform/Fs.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace zelvo {
namespace {

using test::SnapshotTree;
using test::Swapper;
using test::TempDir;
using test::WriteFile;

// The place outside the selection: sentinel files and a folder that nothing may touch.
std::string MakeOutside(const TempDir& dir) {
  const std::string outside = dir / "outside";
  WriteFile(outside + "/sentinel-1.txt", "must stay");
  WriteFile(outside + "/sentinel-2.txt", std::string(5000, 'x'));
  WriteFile(outside + "/deeper/sentinel-3.txt", "must stay too");
  return outside;
}

void MakeTree(const std::string& root) {
  for (const char* f :
       {"a.txt", "sub/b.txt", "sub/c.txt", "sub/inner/d.txt", "sub/inner/e.txt", "z.txt", "other/f.txt"})
    WriteFile(root + "/" + f, f);
}

constexpr int kRaceTries = 150;
constexpr long kSwapRounds = 200000;

// One operation raced against the swapper: what is swapped (relative to the work folder), and
// the operation itself over the work folder.
struct RaceCase {
  const char* what;
  const char* swapped;  // a folder the operation reaches, swapped with a link to the outside
  std::function<void(const std::string& work)> run;
};

TEST(WalkSafety, SwappingFoldersForLinksNeverReachesOutside) {
  if (geteuid() != 0) GTEST_SKIP() << "the race runs as root, where every check the kernel skips matters";
  const RaceCase cases[] = {
      {"delete, the named folder swapped", "tree",
       [](const std::string& w) { DeleteFolderTree(w + "/tree"); }},
      {"delete, a sub-folder swapped", "tree/sub",
       [](const std::string& w) { DeleteFolderTree(w + "/tree"); }},
      {"delete, a deeper sub-folder swapped", "tree/sub/inner",
       [](const std::string& w) { DeleteFolderTree(w + "/tree"); }},
      {"emptying, a sub-folder swapped", "tree/sub",
       [](const std::string& w) { DeleteDirectory(w + "/tree"); }},
      {"emptying, the named folder swapped", "tree",
       [](const std::string& w) { DeleteDirectory(w + "/tree"); }},
      {"copy, the new destination folder swapped", "dst/tree",
       [](const std::string& w) { PasteEntry(w + "/tree/", w + "/dst/"); }},
      {"copy, a source sub-folder swapped", "tree/sub",
       [](const std::string& w) { PasteEntry(w + "/tree/", w + "/dst/"); }},
      {"move, the moved folder swapped", "tree",
       [](const std::string& w) { MoveEntry(w + "/tree/", w + "/dst/"); }},
      {"move, a source sub-folder swapped", "tree/sub",
       [](const std::string& w) { MoveEntry(w + "/tree/", w + "/dst/"); }},
  };
  for (const RaceCase& c : cases) {
    TempDir dir;
    const std::string outside = MakeOutside(dir);
    const auto before = SnapshotTree(outside);
    const std::string work = dir / "work";
    for (int i = 0; i < kRaceTries; ++i) {
      test::RemoveTree(work);
      MakeTree(work + "/tree");
      test::MakeDirs(work + "/dst");
      const std::string swapped = work + "/" + c.swapped;
      const std::string link = work + "/swap-link";
      if (std::string(c.swapped).rfind("dst/", 0) != 0) {
        ASSERT_TRUE(fs::IsDirectory(swapped));
      }
      Swapper swapper(swapped, link, outside, kSwapRounds);
      c.run(work);
      swapper.Stop();
      ASSERT_EQ(SnapshotTree(outside), before) << c.what << ", try " << i;
    }
  }
}

// A folder that cannot be deleted by its place: refused before anything is touched, with a
// reason, whatever else the same request holds.
TEST(WalkSafety, DotNamesRootsAndHomeAreRefusedBeforeAnythingIsTouched) {
  TempDir dir;
  WriteFile(dir / "d/keep.txt", "keep");
  WriteFile(dir / "home/me/keep.txt", "keep");
  ASSERT_TRUE(fs::CreateSymlink(dir / "d", dir / "lnk", true));
  const char* savedHome = std::getenv("HOME");
  const std::string saved = savedHome ? savedHome : "";
  setenv("HOME", (dir / "home/me").c_str(), 1);
  const std::string account = fs::AccountHomeFolder();

  struct Case {
    std::string path;
    Undeletable why;
  };
  const std::vector<Case> cases = {
      {dir / "d/..", Undeletable::DotName},
      {dir / "d/.", Undeletable::DotName},
      {dir / "d/./", Undeletable::DotName},
      {dir / "lnk/.", Undeletable::DotName},
      {".", Undeletable::DotName},
      {"..", Undeletable::DotName},
      {"/", Undeletable::FileSystemRoot},
      {"//", Undeletable::FileSystemRoot},
      {"/proc", Undeletable::FileSystemRoot},
      {dir / "home/me", Undeletable::Home},
      {dir / "home/me/", Undeletable::Home},
      {dir / "home", Undeletable::Home},
      {dir.Path(), Undeletable::Home},
      {account, Undeletable::Home},
      {dir / "d", Undeletable::None},
      {dir / "lnk", Undeletable::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WhyNotDeletable(c.path), c.why) << c.path;
    if (c.why == Undeletable::None) continue;
    EXPECT_FALSE(UndeletableText(c.why).empty());
    const DeleteResult folder = DeleteFolderTree(c.path);
    EXPECT_FALSE(folder.gone) << c.path;
    EXPECT_NE(folder.reason.find("refused"), std::string::npos) << c.path << ": " << folder.reason;
    EXPECT_FALSE(DeleteListedFile(c.path).gone) << c.path;
    EXPECT_NE(WhyRefused(c.path), CacheRefusal::None) << c.path;
  }
  EXPECT_EQ(test::ReadFile(dir / "d/keep.txt"), "keep");
  EXPECT_EQ(test::ReadFile(dir / "home/me/keep.txt"), "keep");
  // The link goes, its target stays.
  EXPECT_TRUE(DeleteFolderTree(dir / "lnk").gone);
  EXPECT_EQ(test::ReadFile(dir / "d/keep.txt"), "keep");
  if (savedHome)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

// A bind mount made for one test and undone whatever happens.
class BindMount {
 public:
  BindMount(const std::string& from, const std::string& onto) : onto_(onto) {
    if (mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) == 0) {
      mounted_ = true;
    } else {
      refusal_ = std::string("mount --bind is not possible here: ") + fs::ErrorText(errno);
    }
  }
  ~BindMount() {
    if (mounted_) umount2(onto_.c_str(), MNT_DETACH);
  }
  const std::string& Refusal() const { return refusal_; }

 private:
  std::string onto_;
  bool mounted_ = false;
  std::string refusal_;
};

TEST(WalkSafety, AMountInsideIsNeverEnteredByDeleteOrEmptying) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string& tree)> run;  // the reason it gives
  };
  const Case cases[] = {
      {"delete",
       [](const std::string& tree) {
         const DeleteResult r = DeleteFolderTree(tree);
         EXPECT_FALSE(r.gone);
         return r.reason;
       }},
      {"emptying",
       [](const std::string& tree) {
         const EmptyResult r = DeleteDirectory(tree);
         EXPECT_GT(r.left, 0u);
         return r.reason;
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "other/mounted.txt", "on the other mount");
    WriteFile(dir / "tree/a.txt", "a");
    test::MakeDirs(dir / "tree/sub/mnt");
    WriteFile(dir / "tree/sub/b.txt", "b");
    const auto other = SnapshotTree(dir / "other");
    {
      BindMount bind(dir / "other", dir / "tree/sub/mnt");
      if (!bind.Refusal().empty()) GTEST_SKIP() << bind.Refusal();
      const std::string reason = c.run(dir / "tree");
      EXPECT_NE(reason.find("another file system"), std::string::npos) << c.what << ": " << reason;
      EXPECT_EQ(test::ReadFile(dir / "tree/sub/mnt/mounted.txt"), "on the other mount") << c.what;
    }
    EXPECT_EQ(SnapshotTree(dir / "other"), other) << c.what;
  }
}

TEST(WalkSafety, TheLargeFileWalkListsAFileReachedThroughAMountLoopOnce) {
  TempDir dir;
  WriteFile(dir / "tree/a.bin", "a");
  WriteFile(dir / "tree/sub/b.bin", "b");
  test::MakeDirs(dir / "tree/sub/loop");
  BindMount bind(dir / "tree", dir / "tree/sub/loop");
  if (!bind.Refusal().empty()) GTEST_SKIP() << bind.Refusal();
  NoFindMaxFilesEvents none;
  const std::vector<std::string> lines = FindMaxFiles(dir / "tree", kAnyExtension, 0, none);
  EXPECT_EQ(lines.size(), 2u);
}

// ---- A tree far deeper than any path length, under a small limit of open files ----

constexpr int kDepth = 3000;

std::string LevelName(int i) {
  char name[32];
  snprintf(name, sizeof name, "level-%04d", i);
  return name;
}

// The path of the folder `depth` levels below `root`.
std::string DeepPath(const std::string& root, int depth) {
  std::string path = root;
  for (int i = 0; i < depth; ++i) path += "/" + LevelName(i);
  return path;
}

// Makes kDepth nested folders under `root`, with a file in the top folder, one in the middle and
// one at the bottom; holds one folder open at a time.
void MakeDeepTree(const std::string& root) {
  test::MakeDirs(root);
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int i = 0; i <= kDepth; ++i) {
    if (i == 0 || i == kDepth / 2 || i == kDepth) {
      const int f = openat(fd, ("file-" + std::to_string(i) + ".bin").c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(f, 0);
      ASSERT_EQ(write(f, "deep", 4), 4);
      close(f);
    }
    if (i == kDepth) break;
    ASSERT_EQ(mkdirat(fd, LevelName(i).c_str(), 0755), 0);
    const int next = openat(fd, LevelName(i).c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(next, 0);
    close(fd);
    fd = next;
  }
  close(fd);
}

// How many levels of the chain below `root` exist, and whether the bottom file is there.
std::string DeepTreeShape(const std::string& root) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return "no tree";
  int levels = 0;
  for (;; ++levels) {
    const int next = openat(fd, LevelName(levels).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (next < 0) break;
    close(fd);
    fd = next;
  }
  struct stat st;
  const bool bottom = fstatat(fd, ("file-" + std::to_string(kDepth) + ".bin").c_str(), &st, 0) == 0;
  close(fd);
  return std::to_string(levels) + (bottom ? " levels, bottom file" : " levels, no bottom file");
}

TEST(WalkSafety, AVeryDeepTreeWorksUnderASmallLimitOfOpenFiles) {
  TempDir dir;
  const std::string tree = dir / "cache/tree";
  MakeDeepTree(tree);
  const std::string deepest = DeepPath(tree, kDepth);
  ASSERT_GT(deepest.size(), 8u * 4096);

  const std::string outcome = test::RunWithFileLimit(256, [&] {
    std::string out;
    // List the deepest folder.
    const std::string listing = ScanFolder(deepest + "/");
    out += listing.find("|file-3000.bin") != std::string::npos ? "list ok\n" : "list failed\n";
    // Search the whole tree.
    NoFindMaxFilesEvents none;
    out += "large " + std::to_string(FindMaxFiles(tree, kAnyExtension, 0, none).size()) + "\n";
    // Copy it.
    test::MakeDirs(dir / "copy");
    const PasteEntryResult pasted = PasteEntry(tree + "/", dir / "copy/");
    out += std::string("copy ") + (pasted.ok ? "ok " : "failed ") + pasted.reason + "\n";
    out += "copied " + DeepTreeShape(dir / "copy/tree") + "\n";
    // Delete the copy.
    const DeleteResult deleted = DeleteFolderTree(dir / "copy/tree");
    out += std::string("delete ") + (deleted.gone ? "ok " : "failed ") + deleted.reason + "\n";
    // Empty the folder that holds the original.
    const EmptyResult emptied = DeleteDirectory(dir / "cache");
    out += "emptied, left " + std::to_string(emptied.left) + " " + emptied.reason + "\n";
    return out;
  });
  EXPECT_EQ(outcome,
            "list ok\n"
            "large 3\n"
            "copy ok \n"
            "copied 3000 levels, bottom file\n"
            "delete ok \n"
            "emptied, left 0 \n");
  EXPECT_FALSE(fs::Exists(dir / "copy/tree"));
  EXPECT_FALSE(fs::Exists(tree));
  // Whatever was left by a failure goes with the core's own delete, which needs no deep handles.
  DeleteFolderTree(dir / "copy");
  DeleteFolderTree(dir / "cache");
}

}  // namespace
}  // namespace zelvo
