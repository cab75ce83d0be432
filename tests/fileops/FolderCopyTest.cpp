/*
 * Checks CopyFolderTree, which copies a whole tree into a target and fills a TreeCopyReport, and
 * PasteFolder, which pastes a folder into another under its own name or a numbered 复件(n) name and
 * returns a status, a target and a report. Most tests compare SnapshotTree listings of the source
 * and the copy. The link tests take a prepared layout from HostLinkLayout and skip where none can
 * be made. Beyond plain copying, the tests cover refusals: a file in the way, a target inside the
 * source by path, through a link or through a bind mount, and a missing source.
 */
#include "fileops/FolderCopy.h"

#include <gtest/gtest.h>

#include "StubbornEntries.h"
#include "TreeSnapshot.h"
#include "platform/Fs.h"
#include "support/HostLinks.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::ReadFile;
using test::SnapshotTree;
using test::TempDir;
using test::WriteFile;

// A tree with sub-folders at several levels, files and folders on both sides of each sub-folder
// in any enumeration order, and hidden, system, read-only and archive-marked entries.
void MakeDeepTree(const std::string& root) {
  // Names are spread so that files sort both before and after each sub-folder (a.txt, z.txt,
  // m/zz.txt). Paths are written with '/' and turned into native form by test::Native.
  for (const char* f :
       {"a.txt", "m/b.txt", "m/n/c.txt", "m/n/o/d.txt", "m/n/o/p/e.txt", "z.txt", "m/zz.txt", "m/n/zzz.txt",
        "q/r/s.txt", ".hidden.txt", "m/.hid/inner.txt", "sys.dat", "ro.txt", "rodir/inside.txt", "arch.txt"})
    WriteFile(fs::JoinPath(root, test::Native(f)), std::string("content of ") + f);
  // Two nested folders with no files check that empty folders are copied too.
  test::MakeDirs(fs::JoinPath(root, test::Native("empty/deeper")));
  test::SetMTime(fs::JoinPath(root, "a.txt"), 1000000000);
  fs::SetAttributes(fs::JoinPath(root, ".hidden.txt"), fs::kAttrHidden);
  fs::SetAttributes(fs::JoinPath(root, test::Native("m/.hid")), fs::kAttrHidden);
  fs::SetAttributes(fs::JoinPath(root, "sys.dat"), fs::kAttrSystem | fs::kAttrHidden);
  fs::SetAttributes(fs::JoinPath(root, "ro.txt"), fs::kAttrReadOnly);
  // The read-only bit is set on a folder, rodir, that still holds a file.
  fs::SetAttributes(fs::JoinPath(root, "rodir"), fs::kAttrReadOnly);
  fs::SetAttributes(fs::JoinPath(root, "arch.txt"), fs::kAttrArchive);
}

// Only these bits are compared after the copy; the archive bit set on arch.txt is left out of the
// check.
constexpr uint32_t kKeptBits = fs::kAttrReadOnly | fs::kAttrHidden | fs::kAttrSystem;

TEST(FolderCopyTest, ADeepTreeIsCopiedCompletelyWithTimesAndAttributes) {
  TempDir dir;
  const std::string src = dir / "src";
  MakeDeepTree(src);
  TreeCopyReport report;
  // Here the source ends in kPathSep; the working-directory test below passes it without one.
  CopyFolderTree(src + kPathSep, dir / "dst", report);
  EXPECT_EQ(SnapshotTree(dir / "dst"), SnapshotTree(src));
  EXPECT_EQ(report.failedFiles, 0u);
  EXPECT_EQ(report.unreadableFolders, 0u);
  EXPECT_TRUE(report.skippedLinks.empty());
  fs::EntryInfo from, to;
  ASSERT_TRUE(fs::Stat(fs::JoinPath(src, "a.txt"), from, false));
  ASSERT_TRUE(fs::Stat(dir / "dst/a.txt", to, false));
  EXPECT_EQ(to.mtime, from.mtime);
  for (const char* f : {"ro.txt", "sys.dat", ".hidden.txt"})
    EXPECT_EQ(fs::GetAttributes(dir / ("dst/" + std::string(f))) & kKeptBits,
              fs::GetAttributes(fs::JoinPath(src, f)) & kKeptBits)
        << f;
}

TEST(FolderCopyTest, AFolderPastedIntoItsParentGetsNumberedNames) {
  TempDir dir;
  MakeDeepTree(dir / "sub");
  const auto original = SnapshotTree(dir / "sub");
  // Pasting sub into its own parent finds the name taken by sub itself, so the first paste gets
  // 复件(1)sub; the second paste finds that taken too and gets 复件(2)sub. The original must stay as
  // it was.
  const FolderPasteResult first = PasteFolder(dir / "sub" + kPathSep, dir.Slash());
  const FolderPasteResult second = PasteFolder(dir / "sub" + kPathSep, dir.Slash());
  ASSERT_EQ(first.status, FolderPasteStatus::Pasted);
  EXPECT_EQ(first.target, dir / "复件(1)sub" + kPathSep);
  ASSERT_EQ(second.status, FolderPasteStatus::Pasted);
  EXPECT_EQ(second.target, dir / "复件(2)sub" + kPathSep);
  EXPECT_EQ(SnapshotTree(dir / "复件(1)sub"), original);
  EXPECT_EQ(SnapshotTree(dir / "复件(2)sub"), original);
  EXPECT_EQ(SnapshotTree(dir / "sub"), original);
}

TEST(FolderCopyTest, AFileOfTheNameDoesNotCountAsTakenAndNothingIsWritten) {
  TempDir dir;
  WriteFile(dir / "src/sub/a.txt", "a");
  WriteFile(dir / "dst/sub", "a file");
  const FolderPasteResult r = PasteFolder(dir / "src/sub" + kPathSep, dir / "dst" + kPathSep);
  EXPECT_EQ(r.status, FolderPasteStatus::TargetUnavailable);
  // Only the file remains: no folder and no numbered name was made.
  EXPECT_EQ(SnapshotTree(dir / "dst"), (std::vector<std::string>{"f sub = a file"}));
}

TEST(FolderCopyTest, AFolderIsNotPastedIntoItselfOrItsSubfolders) {
  TempDir dir;
  WriteFile(dir / "sub/a.txt", "a");
  WriteFile(dir / "sub/inner/deeper/b.txt", "b");
  const auto before = SnapshotTree(dir.Path());
  // The target is the folder itself and then two levels below it; each must give IntoItself and
  // leave the tree unchanged.
  for (const char* place : {"sub", "sub/inner", "sub/inner/deeper"}) {
    const FolderPasteResult r = PasteFolder(dir / "sub" + kPathSep, dir / place + kPathSep);
    EXPECT_EQ(r.status, FolderPasteStatus::IntoItself) << place;
  }
  EXPECT_EQ(SnapshotTree(dir.Path()), before);
  // A sibling whose name starts like the folder is not inside it.
  test::MakeDirs(dir / "subway");
  // The inside check must stop at a separator, because "subway" begins with "sub" yet lies beside
  // it.
  EXPECT_EQ(PasteFolder(dir / "sub" + kPathSep, dir / "subway" + kPathSep).status, FolderPasteStatus::Pasted);
}

TEST(FolderCopyTest, AMissingFolderIsSkipped) {
  TempDir dir;
  EXPECT_EQ(PasteFolder(dir / "gone" + kPathSep, dir.Slash()).status, FolderPasteStatus::Missing);
  EXPECT_TRUE(SnapshotTree(dir.Path()).empty());
}

TEST(FolderCopyTest, ALinkInsideIsRecreatedOrReportedButNeverFollowed) {
  TempDir dir;
  const std::string layout = test::HostLinkLayout("copy-inside", dir.Path());
  if (layout.empty()) GTEST_SKIP() << "no symbolic links can be made here";
  const std::string outsideBefore = ReadFile(fs::JoinPath(layout, test::Native("outside/keep.txt")));
  const FolderPasteResult r =
      PasteFolder(fs::JoinPath(layout, "src") + kPathSep, fs::JoinPath(layout, "into") + kPathSep);
  ASSERT_EQ(r.status, FolderPasteStatus::Pasted);
  const std::string copied = fs::JoinPath(layout, test::Native("into/src"));
  EXPECT_EQ(ReadFile(fs::JoinPath(copied, "f.txt")), "f");
  EXPECT_EQ(ReadFile(fs::JoinPath(copied, test::Native("sub/g.txt"))), "g");
  const std::string link = fs::JoinPath(copied, "outlink");
  // Either outcome passes. The copy may recreate the link, or it may report the link in
  // skippedLinks by its source path and make nothing in its place. In neither case may it copy
  // what the link points to.
  if (r.report.skippedLinks.empty()) {
    // Recreated: a link with the same text, not a folder with copies of the outside files.
    EXPECT_TRUE(fs::GetAttributes(link) & fs::kAttrReparsePoint);
    std::string text;
    ASSERT_TRUE(fs::ReadLink(link, text));
    EXPECT_EQ(test::Native(text), test::Native("../outside"));
  } else {
    EXPECT_EQ(r.report.skippedLinks,
              std::vector<std::string>{fs::JoinPath(fs::JoinPath(layout, "src"), "outlink")});
    EXPECT_FALSE(fs::Exists(link));
  }
  // The file behind the link must read the same after the paste.
  EXPECT_EQ(ReadFile(fs::JoinPath(layout, test::Native("outside/keep.txt"))), outsideBefore);
}

TEST(FolderCopyTest, ATargetReachedThroughALinkIntoTheSourceIsRefused) {
  TempDir dir;
  const std::string layout = test::HostLinkLayout("paste-through", dir.Path());
  if (layout.empty()) GTEST_SKIP() << "no symbolic links can be made here";
  const auto before = SnapshotTree(layout);
  const FolderPasteResult r =
      PasteFolder(fs::JoinPath(layout, "src") + kPathSep, fs::JoinPath(layout, "viainner") + kPathSep);
  // The target path goes through viainner, which leads into src, so the path does not show that
  // the target lies inside the source.
  EXPECT_EQ(r.status, FolderPasteStatus::IntoItself);
  EXPECT_EQ(SnapshotTree(layout), before);
}

// A target inside the source that no path shows (a bind mount of a sub-folder): the walk meets
// its own copy and does not descend into it, so the paste ends.
TEST(FolderCopyTest, TheWalkNeverDescendsIntoItsOwnCopy) {
  TempDir dir;
  WriteFile(dir / "src/a.txt", "a");
  WriteFile(dir / "src/inner/b.txt", "b");
  // r is declared outside the block so it outlives the mount, which is gone before the result is
  // checked.
  FolderPasteResult r;
  {
    test::BindMount view(dir / "src/inner", dir / "view");
    if (!view.Refusal().empty()) GTEST_SKIP() << view.Refusal();
    r = PasteFolder(dir / "src" + kPathSep, dir / "view" + kPathSep);
  }
  ASSERT_EQ(r.status, FolderPasteStatus::Pasted);
  // Traced: copying src to view/src writes into src/inner/src. When the walk reaches src/inner, it
  // finds src there, which is its own copy. It makes that folder but stays out of it, so the copy
  // holds a.txt, inner/b.txt and an empty inner/src.
  EXPECT_EQ(r.report.skippedSelf, 1u);
  // What the copy made lies in src/inner/src, seen through the mount as view/src.
  EXPECT_EQ(SnapshotTree(dir / "src/inner/src"),
            (std::vector<std::string>{"d inner/", "d inner/src/", "f a.txt = a", "f inner/b.txt = b"}));
}

TEST(FolderCopyTest, TheWalkLeavesTheCurrentDirectoryAlone) {
  TempDir dir;
  MakeDeepTree(dir / "src");
  std::string cwdBefore, cwdAfter;
  // RealPath resolves ".", so a working directory left changed by the walk would show as a
  // different path.
  ASSERT_TRUE(fs::RealPath(".", cwdBefore));
  TreeCopyReport report;
  CopyFolderTree(dir / "src", dir / "dst", report);
  ASSERT_TRUE(fs::RealPath(".", cwdAfter));
  EXPECT_EQ(cwdAfter, cwdBefore);
}

}  // namespace
}  // namespace zelvo
