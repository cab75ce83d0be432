/*
 * Tests the path helpers: splitting a path into folder and name, numbering a name for a copy, and
 * splitting a copy list into lines. Each table-driven case is checked in a loop and prints its
 * input when it fails.
 */
#include "fileops/PathParts.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::Native;

TEST(PathPartsTest, NameAndFolderSplitAtTheLastSeparator) {
  struct Case {
    std::string path, name, folder;
  };
  // The last case has no separator at all, so the whole text is the name and the folder is empty.
  const Case cases[] = {
      {Native("/d/a/x.txt"), "x.txt", Native("/d/a/")},
      {Native("/d/a/sub"), "sub", Native("/d/a/")},
      {Native("/x"), "x", Native("/")},
      {Native("/d/a.b/c"), "c", Native("/d/a.b/")},
      {Native("/d/复件(1)名字.txt"), "复件(1)名字.txt", Native("/d/")},
      {"plain", "plain", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamePart(c.path), c.name) << c.path;
    EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    // Joining the two parts must give back the exact path, so the separator stays with the folder
    // and is never lost or doubled.
    EXPECT_EQ(FolderPart(c.path) + NamePart(c.path), c.path);
  }
}

TEST(PathPartsTest, NumberedNamesPutThePrefixBeforeTheName) {
  const std::string base = Native("/d/a/x.txt");
  // A count of 0 adds no prefix; from 1 on, the prefix goes after the folder and directly before
  // the name.
  EXPECT_EQ(NumberedName(base, 0), base);
  EXPECT_EQ(NumberedName(base, 1), Native("/d/a/复件(1)x.txt"));
  EXPECT_EQ(NumberedName(base, 12), Native("/d/a/复件(12)x.txt"));
}

TEST(PathPartsTest, CopyListLinesEndAtAnyLineBreak) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A "\r\n" pair is one break, a lone "\r" or "\n" ends a line on its own, and a final break adds
  // no empty line; so "a\n\r" gives "a" and then one empty line.
  const Case cases[] = {
      {"", {}},
      {"a\r\n", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},
      {"a\r", {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCopyList(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace zelvo
