#include "pictures/PictureScan.h"

#include <gtest/gtest.h>

#include "browser/FileTypeIcons.h"
#include "browser/ScanLine.h"
#include "pictures/PicFileType.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::MakeDirs;
using test::TempDir;
using test::WriteFile;

const PictureRow* RowNamed(const PictureScan& scan, const std::string& name) {
  for (const PictureRow& row : scan.rows)
    if (row.name == name) return &row;
  return nullptr;
}

TEST(AnalysePictureFolder, FolderRowsFirstThenTypedFileRows) {
  TempDir dir;
  WriteFile(dir / "a-photo", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(2000, 'x'));
  WriteFile(dir / "b.txt", "hello");
  WriteFile(dir / "c.GIF", "GIF89a....");
  WriteFile(dir / "zz/inside.jpg", "BM......");  // subfolders are listed, not examined
  MakeDirs(dir / "aa");
  test::SetMTime(dir / "a-photo", 1330938420);

  std::vector<std::pair<int, int>> progress;
  const PictureScan scan =
      AnalysePictureFolder(dir.Slash(), [&progress](int i, int n) { progress.emplace_back(i, n); });
  ASSERT_EQ(scan.rows.size(), 5u);
  EXPECT_TRUE(scan.rows[0].folder);
  EXPECT_TRUE(scan.rows[1].folder);
  for (std::size_t i = 2; i < 5; ++i) EXPECT_FALSE(scan.rows[i].folder);
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));

  const PictureRow* folder = RowNamed(scan, "zz");
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->imageIndex, kFolderIcon);
  EXPECT_EQ(folder->type, "");
  EXPECT_EQ(folder->path, "");
  EXPECT_EQ(folder->time.size(), 16u);

  const PictureRow* photo = RowNamed(scan, "a-photo");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->type, "jpg");
  EXPECT_EQ(photo->path, dir / "a-photo");
  EXPECT_EQ(photo->sizeText, "2,004");
  EXPECT_EQ(photo->time, FormatScanTime(1330938420));
  EXPECT_EQ(photo->imageIndex, PCfilepic(""));
  EXPECT_EQ(RowNamed(scan, "b.txt")->type, "None");
  EXPECT_EQ(RowNamed(scan, "c.GIF")->type, "gif");
  EXPECT_EQ(RowNamed(scan, "c.GIF")->imageIndex, PCfilepic(".gif"));
  EXPECT_EQ(scan.unreadable, 0);
  EXPECT_EQ(scan.ErrorText(), "");
}

TEST(AnalysePictureFolder, ShortFilesNeverStopTheAnalysis) {
  TempDir dir;
  WriteFile(dir / "one", "x");
  WriteFile(dir / "two", "ab");
  WriteFile(dir / "empty", "");
  WriteFile(dir / "pic", "BM");
  const PictureScan scan = AnalysePictureFolder(dir.Slash());
  ASSERT_EQ(scan.rows.size(), 4u);
  EXPECT_EQ(RowNamed(scan, "one")->type, "None");
  EXPECT_EQ(RowNamed(scan, "two")->type, "None");
  EXPECT_EQ(RowNamed(scan, "empty")->type, "Error");
  EXPECT_EQ(RowNamed(scan, "pic")->type, "bmp");
  EXPECT_EQ(scan.unreadable, 0);  // an empty file was read: it is only typed "Error"
}

TEST(AnalysePictureFolder, UnreadableFilesAreMarkedAndCounted) {
  TempDir dir;
  WriteFile(dir / "good", "GIF87a");
  // A dangling link lists as a file but cannot be opened.
  if (!fs::CreateSymlink(dir / "missing1", dir / "broken1", false))
    GTEST_SKIP() << "this system refuses symbolic links here";
  const PictureScan one = AnalysePictureFolder(dir.Slash());
  EXPECT_EQ(RowNamed(one, "broken1")->type, "Error");
  EXPECT_EQ(RowNamed(one, "good")->type, "gif");
  EXPECT_EQ(one.unreadable, 1);
  std::string expected;
  try {
    GetPicFileType(dir / "broken1");
  } catch (const CannotOpenFileError& e) {
    expected = e.what();
  }
  EXPECT_EQ(expected.rfind("Cannot open file \"" + (dir / "broken1") + "\". ", 0), 0u) << expected;
  EXPECT_EQ(one.ErrorText(), expected);

  ASSERT_TRUE(fs::CreateSymlink(dir / "missing2", dir / "broken2", false));
  const PictureScan two = AnalysePictureFolder(dir.Slash());
  EXPECT_EQ(two.unreadable, 2);
  EXPECT_EQ(two.ErrorText().rfind("2 files could not be read. Cannot open file \"", 0), 0u)
      << two.ErrorText();
  EXPECT_EQ(two.rows.size(), 3u);
}

TEST(AnalysePictureFolder, MissingFolderGivesNoRows) {
  TempDir dir;
  const PictureScan scan = AnalysePictureFolder(dir / "absent" + kPathSep);
  EXPECT_TRUE(scan.rows.empty());
  EXPECT_EQ(scan.unreadable, 0);
}

}  // namespace
}  // namespace zelvo
