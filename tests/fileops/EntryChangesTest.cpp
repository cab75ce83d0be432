// Renaming an entry, making a new folder and moving entries (the file pane's F2, 新建文件夹 and
// cut/paste) on real temporary trees; between file systems on a real tmpfs mount.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StubbornEntries.h"
#include "TreeSnapshot.h"
#include "fileops/MoveEntry.h"
#include "fileops/RenameEntry.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <unistd.h>

#include "Swapper.h"
#endif

namespace zelvo {
namespace {

using test::ReadFile;
using test::SnapshotTree;
using test::TempDir;
using test::WriteFile;

// The folder `dir` laid out for the rename and move cases.
void MakeLayout(const TempDir& dir) {
  WriteFile(dir / "a.txt", "a");
  WriteFile(dir / "b.txt", "b");
  WriteFile(dir / "sub/inner.txt", "inner");
  test::MakeDirs(dir / "other");
}

TEST(RenameEntry, RenamesOnlyToAFreeAndPlainName) {
  struct Case {
    const char* what;
    const char* name;
    std::string newName;
    EntryChange outcome;
    NameProblem problem;
    std::vector<std::string> after;
  };
  const std::vector<std::string> untouched{"d other/", "d sub/", "f a.txt = a", "f b.txt = b",
                                           "f sub/inner.txt = inner"};
  const Case cases[] = {
      {"a file",
       "a.txt",
       "c.txt",
       EntryChange::Done,
       NameProblem::None,
       {"d other/", "d sub/", "f b.txt = b", "f c.txt = a", "f sub/inner.txt = inner"}},
      {"a folder",
       "sub",
       "新的 名字",
       EntryChange::Done,
       NameProblem::None,
       {"d other/", "d 新的 名字/", "f a.txt = a", "f b.txt = b", "f 新的 名字/inner.txt = inner"}},
      {"onto a file", "a.txt", "b.txt", EntryChange::NameTaken, NameProblem::None, untouched},
      {"onto a folder", "a.txt", "other", EntryChange::NameTaken, NameProblem::None, untouched},
      {"a folder onto a folder", "sub", "other", EntryChange::NameTaken, NameProblem::None, untouched},
      {"the same name", "a.txt", "a.txt", EntryChange::Done, NameProblem::None, untouched},
      {"an empty name", "a.txt", "", EntryChange::BadName, NameProblem::Empty, untouched},
      {"blanks only", "a.txt", "   ", EntryChange::BadName, NameProblem::Empty, untouched},
      {"a dot", "a.txt", ".", EntryChange::BadName, NameProblem::DotName, untouched},
      {"two dots", "sub", "..", EntryChange::BadName, NameProblem::DotName, untouched},
      {"a path", "a.txt", "other/a.txt", EntryChange::BadName, NameProblem::Separator, untouched},
      {"a path upwards", "a.txt", std::string("..") + kPathSep + "a.txt", EntryChange::BadName,
       NameProblem::Separator, untouched},
  };
  for (const Case& c : cases) {
    TempDir dir;
    MakeLayout(dir);
    SeenEntry seen;
    ASSERT_TRUE(SeeEntry(dir.Slash(), c.name, seen)) << c.what;
    const EntryChangeResult r = RenameEntry(dir.Slash(), seen, c.name, c.newName);
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_EQ(r.problem, c.problem) << c.what;
    EXPECT_EQ(r.name, c.outcome == EntryChange::Done ? c.newName : std::string(c.name)) << c.what;
    EXPECT_EQ(SnapshotTree(dir.Path()), c.after) << c.what;
  }
}

// What the user chose is what is renamed: an entry put in its place since is left alone, and so
// is a folder that is no longer the listed one.
TEST(RenameEntry, AnEntryReplacedSinceItWasSeenIsLeftAlone) {
  TempDir dir;
  MakeLayout(dir);
  SeenEntry seen;
  ASSERT_TRUE(SeeEntry(dir.Slash(), "a.txt", seen));
  // Another file of the same name (its own identity) while the old one is kept elsewhere, so that
  // the identity cannot be handed out again.
  ASSERT_TRUE(fs::MoveFile(dir / "a.txt", dir / "other/kept.txt"));
  WriteFile(dir / "a.txt", "new");
  EXPECT_EQ(RenameEntry(dir.Slash(), seen, "a.txt", "c.txt").outcome, EntryChange::Changed);
  EXPECT_EQ(ReadFile(dir / "a.txt"), "new");
  EXPECT_FALSE(fs::Exists(dir / "c.txt"));

  // The same entry seen in another folder that is now listed under the old folder's path.
  ASSERT_TRUE(SeeEntry(dir / "sub", "inner.txt", seen));
  ASSERT_TRUE(fs::MoveFile(dir / "sub", dir / "sub-old"));
  test::MakeDirs(dir / "sub");
  WriteFile(dir / "sub/inner.txt", "other");
  EXPECT_EQ(RenameEntry(dir / "sub", seen, "inner.txt", "x.txt").outcome, EntryChange::Changed);
  EXPECT_EQ(ReadFile(dir / "sub/inner.txt"), "other");
  EXPECT_EQ(ReadFile(dir / "sub-old/inner.txt"), "inner");

  // A gone entry.
  ASSERT_TRUE(SeeEntry(dir.Slash(), "b.txt", seen));
  ASSERT_TRUE(fs::DeleteFile(dir / "b.txt"));
  EXPECT_EQ(RenameEntry(dir.Slash(), seen, "b.txt", "c.txt").outcome, EntryChange::Changed);
}

TEST(MakeNewFolder, TakesTheFirstFreeNameOfItsSeries) {
  TempDir dir;
  EXPECT_EQ(NewFolderName(1), "新建文件夹");
  EXPECT_EQ(NewFolderName(2), "新建文件夹 (2)");
  const EntryChangeResult first = MakeNewFolder(dir.Slash());
  ASSERT_EQ(first.outcome, EntryChange::Done);
  EXPECT_EQ(first.name, "新建文件夹");
  // A file takes the second name: it is passed over, never replaced.
  WriteFile(dir / "新建文件夹 (2)", "file");
  const EntryChangeResult third = MakeNewFolder(dir.Slash());
  ASSERT_EQ(third.outcome, EntryChange::Done);
  EXPECT_EQ(third.name, "新建文件夹 (3)");
  EXPECT_EQ(SnapshotTree(dir.Path()),
            (std::vector<std::string>{"d 新建文件夹 (3)/", "d 新建文件夹/", "f 新建文件夹 (2) = file"}));

  const EntryChangeResult nowhere = MakeNewFolder(dir / "missing");
  EXPECT_EQ(nowhere.outcome, EntryChange::Failed);
  EXPECT_TRUE(nowhere.error == fs::kErrorNoPath || nowhere.error == fs::kErrorNotFound) << nowhere.error;
}

// Moves within one file system: renames that refuse what a paste would refuse, and never replace.
TEST(MoveEntry, MovesWithinAFileSystemByRenaming) {
  struct Case {
    const char* what;
    std::string entry;   // relative to the folder, as the copy list writes it
    std::string target;  // relative
    MoveOutcome outcome;
    std::vector<std::string> after;
  };
  const std::string sep(1, kPathSep);
  const std::vector<std::string> untouched{"d other/", "d sub/", "f a.txt = a", "f b.txt = b",
                                           "f sub/inner.txt = inner"};
  const Case cases[] = {
      {"a file",
       "a.txt",
       "other",
       MoveOutcome::Moved,
       {"d other/", "d sub/", "f b.txt = b", "f other/a.txt = a", "f sub/inner.txt = inner"}},
      {"a folder",
       "sub" + sep,
       "other",
       MoveOutcome::Moved,
       {"d other/", "d other/sub/", "f a.txt = a", "f b.txt = b", "f other/sub/inner.txt = inner"}},
      {"into its own folder", "a.txt", "", MoveOutcome::SameFolder, untouched},
      {"a folder into itself", "sub" + sep, "sub", MoveOutcome::IntoItself, untouched},
      {"a file of a missing name", "gone.txt", "other", MoveOutcome::Missing, untouched},
      {"a file written as a folder", "a.txt" + sep, "other", MoveOutcome::Missing, untouched},
      {"a folder written as a file", "sub", "other", MoveOutcome::Missing, untouched},
  };
  for (const Case& c : cases) {
    TempDir dir;
    MakeLayout(dir);
    const std::string target = c.target.empty() ? dir.Slash() : dir / c.target + kPathSep;
    const MoveResult r = MoveEntry(dir / c.entry, target);
    EXPECT_EQ(r.outcome, c.outcome) << c.what << ": " << r.reason;
    EXPECT_EQ(r.renamed, c.outcome == MoveOutcome::Moved) << c.what;
    EXPECT_EQ(SnapshotTree(dir.Path()), c.after) << c.what;
    if (c.outcome != MoveOutcome::Moved && c.outcome != MoveOutcome::Missing) {
      EXPECT_FALSE(r.reason.empty()) << c.what;
    }
  }
}

TEST(MoveEntry, NeverReplacesWhatTheTargetHolds) {
  TempDir dir;
  MakeLayout(dir);
  WriteFile(dir / "other/a.txt", "theirs");
  WriteFile(dir / "other/sub/theirs.txt", "theirs");
  const auto before = SnapshotTree(dir.Path());
  EXPECT_EQ(MoveEntry(dir / "a.txt", dir / "other" + kPathSep).outcome, MoveOutcome::NameTaken);
  EXPECT_EQ(MoveEntry(dir / "sub" + kPathSep, dir / "other" + kPathSep).outcome, MoveOutcome::NameTaken);
  EXPECT_EQ(SnapshotTree(dir.Path()), before);
}

#ifndef _WIN32
// A link is moved as the link: its target stays where it is.
TEST(MoveEntry, MovesALinkAsTheLink) {
  TempDir dir;
  MakeLayout(dir);
  ASSERT_TRUE(fs::CreateSymlink(dir / "sub", dir / "to-sub", true));
  ASSERT_TRUE(fs::CreateSymlink(dir / "a.txt", dir / "to-a", false));
  EXPECT_EQ(MoveEntry(dir / "to-sub" + kPathSep, dir / "other/").outcome, MoveOutcome::Moved);
  EXPECT_EQ(MoveEntry(dir / "to-a", dir / "other/").outcome, MoveOutcome::Moved);
  const auto after = SnapshotTree(dir.Path());
  EXPECT_EQ(after, (std::vector<std::string>{"d other/", "d sub/", "f a.txt = a", "f b.txt = b",
                                             "f sub/inner.txt = inner", "l other/to-a -> " + dir / "a.txt",
                                             "l other/to-sub -> " + dir / "sub"}));
}

// Between file systems: a copy, and the source removed only once its copy is complete.
class MoveAcross : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting the other file system needs root";
    MakeLayout(dir);
    WriteFile(dir / "sub/deeper/d.bin", std::string(200000, 'd'));
    ASSERT_TRUE(fs::CreateSymlink("inner.txt", dir / "sub/link", false));
    test::SetMTime(dir / "a.txt", 1330938420);
    mount = std::make_unique<test::SmallFileSystem>(dir / "mnt", 4096);
    if (!mount->Refusal().empty()) GTEST_SKIP() << mount->Refusal();
  }
  std::string Mnt() const { return dir / "mnt" + kPathSep; }

  TempDir dir;
  std::unique_ptr<test::SmallFileSystem> mount;
};

TEST_F(MoveAcross, CopiesThenRemovesTheSource) {
  const auto subBefore = SnapshotTree(dir / "sub");
  const MoveResult folder = MoveEntry(dir / "sub" + kPathSep, Mnt());
  EXPECT_EQ(folder.outcome, MoveOutcome::Moved) << folder.reason;
  EXPECT_FALSE(folder.renamed);
  EXPECT_EQ(SnapshotTree(dir / "mnt/sub"), subBefore);
  EXPECT_FALSE(fs::Exists(dir / "sub"));

  const MoveResult file = MoveEntry(dir / "a.txt", Mnt());
  EXPECT_EQ(file.outcome, MoveOutcome::Moved) << file.reason;
  EXPECT_EQ(ReadFile(dir / "mnt/a.txt"), "a");
  fs::EntryInfo info;
  ASSERT_TRUE(fs::Stat(dir / "mnt/a.txt", info, false));
  EXPECT_EQ(info.mtime, 1330938420);
  EXPECT_FALSE(fs::Exists(dir / "a.txt"));
}

TEST_F(MoveAcross, ATakenNameIsNeverMergedInto) {
  WriteFile(dir / "mnt/sub/theirs.txt", "theirs");
  WriteFile(dir / "mnt/a.txt", "theirs");
  const auto before = SnapshotTree(dir.Path());
  EXPECT_EQ(MoveEntry(dir / "sub" + kPathSep, Mnt()).outcome, MoveOutcome::NameTaken);
  EXPECT_EQ(MoveEntry(dir / "a.txt", Mnt()).outcome, MoveOutcome::NameTaken);
  EXPECT_EQ(SnapshotTree(dir.Path()), before);
}

// A copy that cannot be completed (the other file system is full) keeps the whole source.
TEST_F(MoveAcross, AnIncompleteCopyKeepsTheSource) {
  WriteFile(dir / "sub/big.bin", std::string(6 * 1024 * 1024, 'b'));
  const auto before = SnapshotTree(dir / "sub");
  const MoveResult r = MoveEntry(dir / "sub" + kPathSep, Mnt());
  EXPECT_EQ(r.outcome, MoveOutcome::CopyFailed);
  EXPECT_TRUE(r.copyLeft);
  EXPECT_NE(r.reason.find("big.bin"), std::string::npos) << r.reason;
  EXPECT_EQ(SnapshotTree(dir / "sub"), before);

  const MoveResult file = MoveEntry(dir / "sub/big.bin", Mnt());
  EXPECT_EQ(file.outcome, MoveOutcome::CopyFailed);
  EXPECT_FALSE(fs::Exists(dir / "mnt/big.bin"));
  EXPECT_EQ(SnapshotTree(dir / "sub"), before);
}

// A stop keeps the whole source; a source that cannot be removed is said to be kept.
TEST_F(MoveAcross, AStopOrAStubbornSourceIsNeverReportedAsMoved) {
  class StopAtOnce final : public Progress {
   public:
    bool StopRequested() const override { return true; }
  } stop;
  const auto before = SnapshotTree(dir / "sub");
  EXPECT_EQ(MoveEntry(dir / "sub" + kPathSep, Mnt(), &stop).outcome, MoveOutcome::Stopped);
  EXPECT_EQ(SnapshotTree(dir / "sub"), before);

  test::UndeletableFile stubborn(dir / "sub/inner.txt");
  if (!stubborn.Refusal().empty()) GTEST_SKIP() << stubborn.Refusal();
  const MoveResult r = MoveEntry(dir / "sub" + kPathSep, Mnt());
  EXPECT_EQ(r.outcome, MoveOutcome::SourceKept);
  EXPECT_NE(r.reason.find("inner.txt"), std::string::npos) << r.reason;
  EXPECT_EQ(SnapshotTree(dir / "mnt/sub"), before);
  EXPECT_TRUE(fs::Exists(dir / "sub/inner.txt"));
}

// A move to another file system raced by another process that swaps the moved folder with a link
// to elsewhere: the place the link points to is never touched, and what stands in the target
// afterwards is the moved tree, the link, or nothing, never a copy of the other place's files.
TEST_F(MoveAcross, ASwapDuringTheMoveNeverCopiesOrRemovesAnotherPlace) {
  WriteFile(dir / "outside/sentinel.txt", "must stay");
  const auto outside = SnapshotTree(dir / "outside");
  for (int i = 0; i < 100; ++i) {
    const std::string work = dir / "work";
    test::RemoveTree(work);
    test::RemoveTree(dir / "mnt/tree");
    WriteFile(work + "/tree/a.txt", "a");
    WriteFile(work + "/tree/sub/b.txt", "b");
    const auto tree = SnapshotTree(work + "/tree");
    {
      test::Swapper swapper(work + "/tree", work + "/swap-link", dir / "outside", 200000);
      MoveEntry(work + "/tree" + kPathSep, Mnt());
    }
    ASSERT_EQ(SnapshotTree(dir / "outside"), outside) << "try " << i;
    // The link itself may have been moved (it is moved as the link it is); a real folder there
    // holds the moved tree.
    fs::EntryInfo moved;
    if (fs::Stat(dir / "mnt/tree", moved, false) && !moved.IsLink()) {
      ASSERT_EQ(SnapshotTree(dir / "mnt/tree"), tree) << "try " << i;
    }
  }
}

// A rename raced by another process that swaps the chosen folder with a link to elsewhere: what
// ends up under the new name is the chosen folder or nothing, never the link, and the place the
// link points to is never touched.
TEST(RenameEntry, ASwapDuringTheRenameNeverRenamesTheLink) {
  if (geteuid() != 0) GTEST_SKIP() << "the race runs as root, where every check the kernel skips matters";
  TempDir dir;
  WriteFile(dir / "outside/sentinel.txt", "must stay");
  const auto outside = SnapshotTree(dir / "outside");
  for (int i = 0; i < 150; ++i) {
    const std::string work = dir / "work";
    test::RemoveTree(work);
    WriteFile(work + "/chosen/mine.txt", "mine");
    SeenEntry seen;
    ASSERT_TRUE(SeeEntry(work, "chosen", seen));
    {
      test::Swapper swapper(work + "/chosen", work + "/swap-link", dir / "outside", 200000);
      RenameEntry(work, seen, "chosen", "renamed");
    }
    fs::EntryInfo info;
    if (fs::Stat(work + "/renamed", info, false)) {
      ASSERT_FALSE(info.IsLink()) << "try " << i << ": the link was renamed";
      ASSERT_EQ(ReadFile(work + "/renamed/mine.txt"), "mine");
    }
    ASSERT_EQ(SnapshotTree(dir / "outside"), outside) << "try " << i;
  }
}
#endif

}  // namespace
}  // namespace zelvo
