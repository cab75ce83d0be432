#include "pictures/PictureScan.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "browser/FileTypeIcons.h"
#include "browser/ScanFolder.h"
#include "browser/ScanLine.h"
#include "common/Text.h"
#include "pictures/PicFileType.h"
#include "support/EnvVar.h"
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
  for (const PicDetection detection : {PicDetection::Classic, PicDetection::Extended}) {
    const PictureScan scan = AnalysePictureFolder(dir.Slash(), {}, detection);
    ASSERT_EQ(scan.rows.size(), 4u);
    EXPECT_EQ(RowNamed(scan, "one")->type, "None");
    EXPECT_EQ(RowNamed(scan, "two")->type, "None");
    EXPECT_EQ(RowNamed(scan, "empty")->type, "Error");
    // Two bytes are the whole classic signature, but only half of a bitmap's header.
    EXPECT_EQ(RowNamed(scan, "pic")->type, detection == PicDetection::Classic ? "bmp" : "None");
    EXPECT_EQ(scan.unreadable, 0);  // an empty file was read: it is only typed "Error"
  }
}

// Makes an entry that the folder scan lists as a file but that cannot be opened: on Windows a
// file that another handle holds open without sharing, elsewhere a link to nothing.
class Unopenable {
 public:
  explicit Unopenable(const std::string& path) {
#ifdef _WIN32
    WriteFile(path, "locked");
    const std::u8string u8(path.begin(), path.end());
    const std::wstring wide = std::filesystem::path(u8).wstring();
    handle_ = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    made_ = handle_ != INVALID_HANDLE_VALUE;
#else
    made_ = fs::CreateSymlink(path + ".missing", path, false);
#endif
  }
  ~Unopenable() {
#ifdef _WIN32
    if (made_) CloseHandle(handle_);
#endif
  }
  bool Made() const {
    return made_;
  }

 private:
  bool made_ = false;
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#endif
};

std::string OpenErrorOf(const std::string& path) {
  try {
    GetPicFileType(path);
  } catch (const CannotOpenFileError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(AnalysePictureFolder, UnreadableFilesAreMarkedAndCounted) {
  TempDir dir;
  WriteFile(dir / "good", "GIF87a");
  Unopenable broken1(dir / "broken1");
  ASSERT_TRUE(broken1.Made());
  const PictureScan one = AnalysePictureFolder(dir.Slash());
  ASSERT_EQ(one.rows.size(), 2u);
  ASSERT_NE(RowNamed(one, "broken1"), nullptr);
  EXPECT_EQ(RowNamed(one, "broken1")->type, "Error");
  EXPECT_EQ(RowNamed(one, "good")->type, "gif");
  EXPECT_EQ(one.unreadable, 1);
  const std::string expected = OpenErrorOf(dir / "broken1");
  EXPECT_EQ(expected.rfind("Cannot open file \"" + (dir / "broken1") + "\". ", 0), 0u) << expected;
  EXPECT_EQ(one.ErrorText(), expected);

  Unopenable broken2(dir / "broken2");
  ASSERT_TRUE(broken2.Made());
  const PictureScan two = AnalysePictureFolder(dir.Slash());
  EXPECT_EQ(two.unreadable, 2);
  EXPECT_EQ(two.ErrorText().rfind("2 files could not be read. Cannot open file \"", 0), 0u)
      << two.ErrorText();
  EXPECT_EQ(two.rows.size(), 3u);
}

// The analysis asks each file's size and time of the file it opens rather than of the listing:
// every row still shows what the folder's listing shows, whatever the entry is.
TEST(AnalysePictureFolder, EveryRowShowsTheSizeAndTimeOfTheListing) {
  TempDir dir;
  WriteFile(dir / "photo.jpg", "\xFF\xD8\xFF\xE0 a photo");
  test::SetMTime(dir / "photo.jpg", 1330938420);
  WriteFile(dir / "empty", "");
  test::MakeSparseFile(dir / "huge.bin", (uint64_t{5} << 30) + 7);
  test::SetMTime(dir / "huge.bin", 4102444800);  // beyond 2038
  MakeDirs(dir / "sub");
  test::SetMTime(dir / "sub", 946684800);
  Unopenable locked(dir / "locked");
  ASSERT_TRUE(locked.Made());
#ifndef _WIN32
  ASSERT_TRUE(fs::CreateSymlink(dir / "photo.jpg", dir / "to-photo", false));
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
#endif
  const std::vector<EntryRecord> listed = ScanFolderRecords(dir.Slash());
  const PictureScan scan = AnalysePictureFolder(dir.Slash());
  ASSERT_EQ(scan.rows.size(), listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const PictureRow& row = scan.rows[i];
    const EntryRecord& entry = listed[i];
    EXPECT_EQ(row.name, entry.name);
    EXPECT_EQ(row.folder, entry.IsFolder()) << entry.name;
    EXPECT_EQ(row.mtime, entry.mtime) << entry.name;
    EXPECT_EQ(row.time, FormatScanTime(entry.mtime)) << entry.name;
    if (row.folder) continue;
    EXPECT_EQ(row.bytes, entry.bytes) << entry.name;
    EXPECT_EQ(row.sizeText, FormatThousands(entry.bytes)) << entry.name;
  }
  EXPECT_EQ(RowNamed(scan, "huge.bin")->sizeText, "5,368,709,127");
  EXPECT_EQ(RowNamed(scan, "photo.jpg")->type, "jpg");
  EXPECT_EQ(RowNamed(scan, "locked")->type, "Error");
#ifndef _WIN32
  EXPECT_EQ(RowNamed(scan, "to-photo")->type, "jpg");
  EXPECT_EQ(RowNamed(scan, "to-photo")->sizeText, RowNamed(scan, "photo.jpg")->sizeText);
  EXPECT_EQ(RowNamed(scan, "pipe")->type, "Error");  // never opened: not a regular file
  EXPECT_EQ(scan.unreadable, 2);
#else
  EXPECT_EQ(scan.unreadable, 1);
#endif
}

// A file removed after the folder was listed, before its turn came, is no longer there: it has
// no row and is not counted, and nothing is reported as unreadable.
TEST(AnalysePictureFolder, AFileRemovedWhileTheFolderIsAnalysedIsLeftOut) {
  // Files are read one after another here, so that the removal comes before the file's turn
  // (several at once, the file may have been read before it went: then it has its row).
  const test::EnvVar oneAtATime("ZELVO_WALK_THREADS", "1");
  TempDir dir;
  for (const char* name : {"a.gif", "b.gif", "c.gif"}) WriteFile(dir / name, "GIF89a");
  std::string removed;
  const PictureScan scan = AnalysePictureFolder(dir.Slash(), [&](int i, int count) {
    EXPECT_EQ(count, 3);
    if (i != 0) return;
    // The last entry in the listing's order goes before anything was typed.
    const std::vector<EntryRecord> listed = ScanFolderRecords(dir.Slash());
    removed = listed.back().name;
    ASSERT_TRUE(fs::DeleteFile(dir / removed));
  });
  ASSERT_FALSE(removed.empty());
  EXPECT_EQ(RowNamed(scan, removed), nullptr);
  EXPECT_EQ(scan.rows.size(), 2u);
  EXPECT_EQ(scan.fileCount, 2);
  EXPECT_EQ(scan.typedCount, 2);
  EXPECT_EQ(scan.unreadable, 0);
  EXPECT_EQ(scan.folderError, 0);
  EXPECT_EQ(TypeSummary(scan), "gif 2");
}

// Several files read at once give the rows of one file after another: the same rows, in the
// same order, with the same unreadable files and the same stop, whatever the number of threads.
TEST(AnalysePictureFolder, TheSameRowsWhateverTheNumberOfThreads) {
  TempDir dir;
  const char* heads[] = {"GIF89a", "\xFF\xD8\xFF\xE0 jpeg", "\x89PNG\r\n\x1a\n", "BM6", "plain", ""};
  for (int i = 0; i < 120; ++i)
    WriteFile(dir / ("f" + std::to_string(i) + (i % 3 == 0 ? ".jpg" : "")), heads[i % std::size(heads)]);
  for (int i = 0; i < 5; ++i) MakeDirs(dir / ("sub" + std::to_string(i)));
  Unopenable locked(dir / "locked");
  ASSERT_TRUE(locked.Made());
  auto text = [](const PictureScan& scan) {
    std::string out = std::to_string(scan.fileCount) + " " + std::to_string(scan.typedCount) + " " +
                      std::to_string(scan.unreadable) + " " + scan.ErrorText() + "\n";
    for (const PictureRow& r : scan.rows)
      out += r.name + "|" + r.type + "|" + r.sizeText + "|" + r.time + "|" + r.path + "\n";
    return out;
  };
  // Asks to stop once `after` entries were handled.
  class StopAfter : public Progress {
   public:
    explicit StopAfter(int after) : after_(after) {}
    void Item(std::string_view) override { ++items_; }
    bool StopRequested() const override { return after_ > 0 && items_ >= after_; }

   private:
    int after_;
    int items_ = 0;
  };
  for (int stopAfter : {0, 1, 17, 90}) {
    std::string expected;
    for (const char* threads : {"1", "2", "8"}) {
      const test::EnvVar width("ZELVO_WALK_THREADS", threads);
      StopAfter work(stopAfter);
      const std::string got = text(AnalysePictureFolder(dir.Slash(), {}, PicDetection::Extended, &work));
      if (expected.empty())
        expected = got;
      else
        EXPECT_EQ(got, expected) << threads << " threads, stop after " << stopAfter;
    }
  }
}

TEST(AnalysePictureFolder, MissingFolderGivesNoRows) {
  TempDir dir;
  const PictureScan scan = AnalysePictureFolder(dir / "absent" + kPathSep);
  EXPECT_TRUE(scan.rows.empty());
  EXPECT_EQ(scan.unreadable, 0);
}

TEST(AnalysePictureFolder, StopsBetweenFilesWhenAsked) {
  TempDir dir;
  for (int i = 0; i < 6; ++i) WriteFile(dir / ("f" + std::to_string(i)), "GIF89a");
  // Asks to stop once three entries were handled.
  class StopAfterThree : public Progress {
   public:
    void Item(std::string_view) override { ++items; }
    bool StopRequested() const override { return items >= 3; }
    int items = 0;
  } work;
  const PictureScan scan = AnalysePictureFolder(dir.Slash(), {}, PicDetection::Extended, &work);
  EXPECT_TRUE(scan.stopped);
  EXPECT_EQ(scan.rows.size(), 3u);
  EXPECT_EQ(scan.typedCount, 3);
  EXPECT_EQ(scan.fileCount, 6);
  EXPECT_EQ(TypeSummary(scan), "gif 3");
}

TEST(AnalysePictureFolder, TypeSummaryMostFrequentFirstNoneAndErrorLast) {
  PictureScan scan;
  const auto add = [&scan](const char* type, int n) {
    for (int i = 0; i < n; ++i) {
      PictureRow row;
      row.name = "f";
      row.type = type;
      scan.rows.push_back(row);
    }
  };
  add("None", 9);
  add("png", 2);
  add("Error", 1);
  add("jpg", 5);
  add("webp", 2);
  PictureRow folder;
  folder.folder = true;
  scan.rows.push_back(folder);
  EXPECT_EQ(TypeSummary(scan), "jpg 5 \u00B7 png 2 \u00B7 webp 2 \u00B7 None 9 \u00B7 Error 1");
  EXPECT_EQ(TypeSummary(PictureScan{}), "");
}

}  // namespace
}  // namespace zelvo
