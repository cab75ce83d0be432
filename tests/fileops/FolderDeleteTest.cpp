/*
 * Checks DeleteFolderTree, which removes a whole tree and returns a DeleteResult that also
 * converts to bool, and DeleteListedFile, which removes one file. Tests build trees in a fresh
 * TempDir and check what exists afterwards by fs::Exists or a SnapshotTree listing. Beyond
 * complete removal, they cover links inside a tree and a folder that is itself a link, whose
 * targets must survive. They also cover a missing folder, files held undeletable by
 * test::UndeletableFile whose failures are named one by one, and a stop requested through a
 * Progress after a set number of entries.
 */
#include "fileops/FolderDelete.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(FolderDeleteTest, AnEmptyFolderIsRemoved) {
  TempDir dir;
  test::MakeDirs(dir / "empty");
  EXPECT_TRUE(DeleteFolderTree(dir / "empty"));
  EXPECT_FALSE(fs::Exists(dir / "empty"));
}

TEST(FolderDeleteTest, AMultiLevelTreeWithHiddenAndReadOnlyEntriesIsRemovedCompletely) {
  TempDir dir;
  const std::string tree = dir / "tree";
  // Names have dots at the start, in the middle and in a folder called "..dots", so entries that
  // resemble . and .. must be deleted as ordinary ones.
  for (const char* f : {"a.txt", "m/b.txt", "m/n/c.txt", "m/n/o/d.txt", "z.txt", "m/zz.txt", ".hidden.txt",
                        "m/.hid/inner.txt", "sys.dat", "ro.txt", "rodir/inside.txt", "rodir/deeper/ro2.txt",
                        "name.with.dots", "..dots/x"})
    WriteFile(fs::JoinPath(tree, test::Native(f)), f);
  test::MakeDirs(fs::JoinPath(tree, test::Native("empty/deeper")));
  fs::SetAttributes(fs::JoinPath(tree, ".hidden.txt"), fs::kAttrHidden);
  fs::SetAttributes(fs::JoinPath(tree, test::Native("m/.hid")), fs::kAttrHidden | fs::kAttrSystem);
  fs::SetAttributes(fs::JoinPath(tree, "sys.dat"), fs::kAttrSystem | fs::kAttrHidden | fs::kAttrReadOnly);
  fs::SetAttributes(fs::JoinPath(tree, "ro.txt"), fs::kAttrReadOnly);
  fs::SetAttributes(fs::JoinPath(tree, test::Native("rodir/deeper/ro2.txt")), fs::kAttrReadOnly);
  // Read-only is set on rodir/deeper and on rodir as well, so both a file and the folders above it
  // carry the bit.
  fs::SetAttributes(fs::JoinPath(tree, test::Native("rodir/deeper")), fs::kAttrReadOnly);
  fs::SetAttributes(fs::JoinPath(tree, "rodir"), fs::kAttrReadOnly);
  // beside.txt lies next to the tree; the final snapshot must list it alone, which shows the
  // delete stayed within the tree.
  WriteFile(dir / "beside.txt", "beside");
  EXPECT_TRUE(DeleteFolderTree(tree + kPathSep));
  EXPECT_FALSE(fs::Exists(tree));
  EXPECT_EQ(SnapshotTree(dir.Path()), (std::vector<std::string>{"f beside.txt = beside"}));
}

TEST(FolderDeleteTest, LinksInsideAreRemovedAndTheirTargetsSurvive) {
  TempDir dir;
  const std::string layout = test::HostLinkLayout("delete-inside", dir.Path());
  if (layout.empty()) GTEST_SKIP() << "no symbolic links can be made here";
  const std::string outside = fs::JoinPath(layout, "outside");
  const auto outsideBefore = SnapshotTree(outside);
  // Three outside entries must exist first, so that an equal snapshot afterwards shows something.
  ASSERT_EQ(outsideBefore.size(), 3u);
  const bool deleted = DeleteFolderTree(fs::JoinPath(layout, "tree"));
  if (test::UnderWine()) {
    // Wine would delete a link's target through the link, so the platform layer refuses to
    // delete it there: the walk stops at the link and reports failure.
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(fs::Exists(fs::JoinPath(layout, "tree")));
  } else {
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(fs::Exists(fs::JoinPath(layout, "tree")));
  }
  // In both outcomes the link targets keep their listing and content.
  EXPECT_EQ(SnapshotTree(outside), outsideBefore);
}

TEST(FolderDeleteTest, AFolderThatIsALinkLosesOnlyTheLink) {
  TempDir dir;
  const std::string layout = test::HostLinkLayout("delete-selected", dir.Path());
  if (layout.empty()) GTEST_SKIP() << "no symbolic links can be made here";
  const bool deleted = DeleteFolderTree(fs::JoinPath(layout, "linkdir"));
  // Under Wine the platform layer refuses to delete a link (see above): a failure, nothing lost.
  EXPECT_EQ(deleted, !test::UnderWine());
  // Natively only the link goes; under Wine it stays. In both cases real/a.txt keeps its content.
  EXPECT_EQ(fs::Exists(fs::JoinPath(layout, "linkdir")), test::UnderWine());
  EXPECT_EQ(ReadFile(fs::JoinPath(layout, test::Native("real/a.txt"))), "real");
}

TEST(FolderDeleteTest, AMissingFolderIsAFailure) {
  TempDir dir;
  // A folder that does not exist gives false, unlike DeleteListedFile on a file that is already
  // gone.
  EXPECT_FALSE(DeleteFolderTree(dir / "gone"));
}

// An entry that cannot be deleted stays, and so does every folder above it; the walk goes on
// with everything else, and the result names each entry that stayed and counts what went.
TEST(FolderDeleteTest, UndeletableEntriesStayAndTheWalkGoesOnWithTheRest) {
  TempDir dir;
  const std::string tree = dir / "tree";
  for (int i = 0; i < 8; ++i) {
    WriteFile(fs::JoinPath(tree, "t" + std::to_string(i) + ".txt"), "t");
    WriteFile(fs::JoinPath(tree, test::Native("mid/m" + std::to_string(i) + ".txt")), "m");
    WriteFile(fs::JoinPath(tree, test::Native("low/deeper/d" + std::to_string(i) + ".txt")), "d");
  }
  test::MakeDirs(fs::JoinPath(tree, "other"));
  const std::string mid = fs::JoinPath(tree, "mid");
  const std::string deeper = fs::JoinPath(tree, test::Native("low/deeper"));
  const std::vector<std::string> midOrder = test::EntriesInOrder(mid);
  const std::vector<std::string> deeperOrder = test::EntriesInOrder(deeper);
  // Picking by listing order puts one held file midway through mid and the other first in
  // low/deeper, so the walk meets a failure both before and after other entries of a folder.
  const std::string locked1 = fs::JoinPath(mid, midOrder[midOrder.size() / 2]);
  const std::string locked2 = fs::JoinPath(deeper, deeperOrder.front());
  // r is declared outside the block so it outlives the holds, which end with the block before the
  // results are checked.
  DeleteResult r;
  {
    test::UndeletableFile hold1(locked1);
    test::UndeletableFile hold2(locked2);
    if (!hold1.Refusal().empty()) GTEST_SKIP() << hold1.Refusal();
    if (!hold2.Refusal().empty()) GTEST_SKIP() << hold2.Refusal();
    r = DeleteFolderTree(tree);
  }
  EXPECT_FALSE(r.gone);
  EXPECT_TRUE(r.Partly());
  // What stays: the two files and the folders that hold them.
  EXPECT_EQ(SnapshotTree(tree),
            (std::vector<std::string>{"d low/", "d low/deeper/", "d mid/",
                                      "f low/deeper/" + deeperOrder.front() + " = d",
                                      "f mid/" + midOrder[midOrder.size() / 2] + " = m"}));
  // 7 + 7 files beside them, the 8 top files and the empty folder went.
  EXPECT_EQ(r.removed, 23u);
  // The reason is streamed on failure, so a wrong count shows what went wrong.
  ASSERT_EQ(r.failures.size(), 2u) << r.reason;
  std::vector<std::string> named;
  for (const Failure& record : r.failures) {
    const std::string failure = record.Text();
    // Each failure is reduced to the held path its text names. A text naming neither stays whole,
    // so a mismatch prints it. The sort that follows removes any dependence on the order of the
    // failures.
    named.push_back(failure.find(locked1) != std::string::npos   ? "locked1"
                    : failure.find(locked2) != std::string::npos ? "locked2"
                                                                 : failure);
  }
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, (std::vector<std::string>{"locked1", "locked2"}));
  // The result's reason is the text of its first failure.
  EXPECT_EQ(r.reason, r.failures.front().Text());
}

// A stop between entries leaves the folder partly deleted, and the result tells how much went.
TEST(FolderDeleteTest, AStoppedDeleteTellsHowManyEntriesWent) {
  class StopAfter final : public Progress {
   public:
    explicit StopAfter(int items) : left_(items) {}
    void Item(std::string_view) override { --left_; }
    // Item runs once per entry told, and StopRequested turns true after the fifth. So of 20 files,
    // 5 are removed and 20 - 5 = 15 stay.
    bool StopRequested() const override { return left_ <= 0; }

   private:
    int left_;
  };
  TempDir dir;
  const std::string tree = dir / "tree";
  for (int i = 0; i < 20; ++i) WriteFile(fs::JoinPath(tree, "f" + std::to_string(i) + ".txt"), "f");
  StopAfter stop(5);
  const DeleteResult r = DeleteFolderTree(tree, &stop);
  EXPECT_TRUE(r.stopped);
  EXPECT_FALSE(r.gone);
  EXPECT_TRUE(r.Partly());
  EXPECT_EQ(r.removed, 5u);
  // A stop is not a failure, so nothing is listed in failures.
  EXPECT_TRUE(r.failures.empty());
  EXPECT_EQ(SnapshotTree(tree).size(), 15u);
}

TEST(FolderDeleteTest, AListedFileIsDeletedEvenWhenReadOnlyHiddenOrSystem) {
  TempDir dir;
  struct Case {
    const char* name;
    uint32_t attributes;
  };
  // The last case combines all three bits on one file.
  const Case cases[] = {{"plain.txt", 0},
                        {"ro.txt", fs::kAttrReadOnly},
                        {".hidden.txt", fs::kAttrHidden},
                        {"sys.txt", fs::kAttrSystem | fs::kAttrHidden | fs::kAttrReadOnly}};
  for (const Case& c : cases) {
    WriteFile(dir / c.name, "x");
    fs::SetAttributes(dir / c.name, c.attributes);
    EXPECT_TRUE(DeleteListedFile(dir / c.name)) << c.name;
    EXPECT_FALSE(fs::Exists(dir / c.name)) << c.name;
  }
  // A file that is already gone counts as deleted.
  EXPECT_TRUE(DeleteListedFile(dir / "never.txt"));
}

TEST(FolderDeleteTest, AnUndeletableListedFileIsReported) {
  TempDir dir;
  WriteFile(dir / "held.txt", "held");
  // gone starts true, so the check below fails if the delete never set it.
  bool gone = true;
  {
    test::UndeletableFile hold(dir / "held.txt");
    if (!hold.Refusal().empty()) GTEST_SKIP() << hold.Refusal();
    gone = DeleteListedFile(dir / "held.txt");
  }
  EXPECT_FALSE(gone);
  // The held file keeps its content after the hold ends.
  EXPECT_EQ(ReadFile(dir / "held.txt"), "held");
}

}  // namespace
}  // namespace zelvo
