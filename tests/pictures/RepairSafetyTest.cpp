// The repair renames only the plain file that the analysis read: never a link, a folder, or
// anything put in its place since, and never over an existing entry, also while another process
// keeps swapping the entry.
#include <gtest/gtest.h>

#include <map>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "pictures/ExtensionRepair.h"
#include "pictures/PictureScan.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const std::string kJpeg("\xFF\xD8\xFF\xE0 analysed picture", 22);
const std::string kSentinel("\xFF\xD8\xFF\xE0 sentinel outside", 22);

const PictureRow* RowNamed(const PictureScan& scan, const std::string& name) {
  for (const PictureRow& row : scan.rows)
    if (row.name == name) return &row;
  return nullptr;
}

bool IsLink(const std::string& path) {
  fs::EntryInfo info;
  return fs::Stat(path, info, false) && info.IsLink();
}

TEST(RepairSafety, OnlyTheAnalysedPlainFileIsRenamed) {
  TempDir dir;
  const std::string pics = dir / "pics";
  const std::string sentinel = dir / "outside" + kPathSep + "sentinel";
  WriteFile(sentinel, kSentinel);
  // Links where the platform makes them and shows them as links (Wine's are neither, or plain files).
  const bool links =
      fs::CreateSymlink(sentinel, pics + kPathSep + "link", false) && IsLink(pics + kPathSep + "link");
  for (const char* name : {"plain", "to-folder", "to-other", "to-link", "taken", "gone"})
    WriteFile(pics + kPathSep + name, kJpeg);
  WriteFile(pics + kPathSep + "taken.jpg", "keep me");
  test::MakeDirs(pics + kPathSep + "folder.d");

  const PictureScan scan = AnalysePictureFolder(pics + kPathSep);
  ASSERT_TRUE(scan.folderIdentified);

  // What happens to the entries between the analysis and the repair.
  const std::string in = pics + kPathSep;
  ASSERT_TRUE(fs::DeleteFile(in + "to-folder"));
  ASSERT_TRUE(fs::CreateDirectory(in + "to-folder"));
  WriteFile(in + "other.new", kJpeg);  // made first, so that it cannot reuse the old identity
  ASSERT_TRUE(fs::DeleteFile(in + "to-other"));
  ASSERT_TRUE(fs::MoveFile(in + "other.new", in + "to-other"));
  ASSERT_TRUE(fs::DeleteFile(in + "gone"));
  const bool swappedLink =
      links && fs::DeleteFile(in + "to-link") && fs::CreateSymlink(sentinel, in + "to-link", false);

  struct Case {
    const char* name;
    RepairResult expected;
    bool needsLinks;
  };
  const Case cases[] = {
      {"plain", RepairResult::Renamed, false},    {"to-folder", RepairResult::Changed, false},
      {"to-other", RepairResult::Changed, false}, {"taken", RepairResult::TargetTaken, false},
      {"gone", RepairResult::Failed, false},      {"link", RepairResult::Changed, true},
      {"to-link", RepairResult::Changed, true},   {"folder.d", RepairResult::NotDue, false},
  };
  for (const Case& c : cases) {
    if (c.needsLinks && !(links && swappedLink)) continue;
    const PictureRow* row = RowNamed(scan, c.name);
    if (!row && c.needsLinks) continue;  // a listing that leaves links out (Windows) gives nothing to repair
    ASSERT_NE(row, nullptr) << c.name;
    const RepairOutcome out = RepairRow(scan, *row);
    EXPECT_EQ(out.result, c.expected) << c.name << ": " << out.reason;
    const std::string renamed = in + c.name + ".jpg";
    if (c.expected == RepairResult::Renamed) {
      EXPECT_EQ(out.target, renamed);
      EXPECT_EQ(ReadFile(renamed), kJpeg);
      EXPECT_FALSE(fs::Exists(in + c.name));
    } else if (c.expected != RepairResult::TargetTaken) {
      EXPECT_FALSE(fs::Exists(renamed)) << c.name;
      EXPECT_FALSE(out.reason.empty()) << c.name;
    }
  }
  EXPECT_EQ(ReadFile(in + "taken.jpg"), "keep me");
  EXPECT_EQ(ReadFile(in + "taken"), kJpeg);
  EXPECT_TRUE(fs::IsDirectory(in + "to-folder"));
  EXPECT_EQ(ReadFile(in + "to-other"), kJpeg);
  EXPECT_EQ(ReadFile(sentinel), kSentinel);
  if (swappedLink) {
    EXPECT_TRUE(IsLink(in + "link"));
    EXPECT_TRUE(IsLink(in + "to-link"));
  }
}

TEST(RepairSafety, AFolderPutInPlaceOfTheAnalysedOneIsNotTouched) {
  TempDir dir;
  const std::string pics = dir / "pics";
  WriteFile(pics + kPathSep + "photo", kJpeg);
  const PictureScan scan = AnalysePictureFolder(pics + kPathSep);
  // The analysed folder moves away and another one with a file of the same name takes its place.
  ASSERT_TRUE(fs::MoveFile(pics, dir / "moved"));
  WriteFile(pics + kPathSep + "photo", kJpeg);
  const RepairOutcome out = RepairRow(scan, *RowNamed(scan, "photo"));
  EXPECT_EQ(out.result, RepairResult::Changed) << out.reason;
  EXPECT_TRUE(fs::Exists(pics + kPathSep + "photo"));
  EXPECT_FALSE(fs::Exists(pics + kPathSep + "photo.jpg"));
  EXPECT_TRUE(fs::Exists(dir / "moved" + kPathSep + "photo"));
  EXPECT_FALSE(fs::Exists(dir / "moved" + kPathSep + "photo.jpg"));
}

#ifndef _WIN32
fs::FileId IdOfEntry(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return {};
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// A helper process swaps the analysed file with a link to a sentinel outside and with another
// file, in a tight bounded loop, while the folder is analysed and repaired again and again.
// Every rename that happens is of the plain file that the analysis read; nothing is lost and
// the sentinel stays byte-identical.
TEST(RepairSafety, SwapRaceNeverRenamesALinkOrAnotherFile) {
  TempDir dir;
  const std::string in = dir / "pics" + "/";
  const std::string sentinel = dir / "sentinel";
  WriteFile(sentinel, kSentinel);
  const std::string other = std::string(kJpeg).replace(4, 8, "OTHER!!!");
  WriteFile(in + "photo", kJpeg);
  WriteFile(in + "swap-file", other);
  ASSERT_EQ(symlink(sentinel.c_str(), (in + "swap-link").c_str()), 0);

  const pid_t swapper = fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    const std::string photo = in + "photo", link = in + "swap-link", file = in + "swap-file";
    for (int i = 0; i < 400000; ++i)
      renameat2(AT_FDCWD, photo.c_str(), AT_FDCWD, (i & 2 ? file : link).c_str(), RENAME_EXCHANGE);
    _exit(0);
  }
  int renamed = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    if (waitpid(swapper, nullptr, WNOHANG) == swapper) break;
    const PictureScan scan = AnalysePictureFolder(in);
    const PictureRow* row = RowNamed(scan, "photo");
    if (!row || !row->identified) continue;
    const RepairOutcome out = RepairRow(scan, *row);
    if (out.result == RepairResult::Renamed) {
      ++renamed;
      // What now bears the new name is the plain file that was read, never a link.
      struct stat st;
      ASSERT_EQ(lstat((in + "photo.jpg").c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(IdOfEntry(in + "photo.jpg"), row->id);
      // Back under its old name for the next round (the swapper cannot make "photo" meanwhile:
      // an exchange needs both names).
      ASSERT_EQ(
          renameat2(AT_FDCWD, (in + "photo.jpg").c_str(), AT_FDCWD, (in + "photo").c_str(), RENAME_NOREPLACE),
          0);
    } else if (out.result == RepairResult::Changed) {
      ++refused;
    }
    EXPECT_FALSE(fs::Exists(in + "photo.jpg")) << out.reason;
  }
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  std::printf("renamed %d, refused %d\n", renamed, refused);
  EXPECT_GT(refused, 0) << "the swaps never met a repair";

  // The three entries are all still there, each whole, under the three names.
  std::map<std::string, int> seen;
  for (const char* name : {"photo", "swap-file", "swap-link"}) {
    const std::string path = in + name;
    if (IsLink(path)) {
      std::string target;
      ASSERT_TRUE(fs::ReadLink(path, target));
      ++seen["link to " + target];
    } else {
      ++seen[ReadFile(path)];
    }
  }
  EXPECT_EQ(seen, (std::map<std::string, int>{{kJpeg, 1}, {other, 1}, {"link to " + sentinel, 1}}));
  EXPECT_EQ(ReadFile(sentinel), kSentinel);
}
#endif

}  // namespace
}  // namespace zelvo
