// The file layer as later code relies on it, on real files in a temporary folder: natively and
// against the real Win32 API under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/Fs.h"
#include "support/HostLinks.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;

// Lists one level of a folder into a map keyed by entry name, calling Stat on each entry as it is
// read and passing followLinks through. It uses EXPECT rather than ASSERT because gtest's ASSERT
// macros return from the function and can only be used in functions that return void. A zero
// ErrorCode after the loop shows the listing ended because it ran out of entries, not because of a
// failure partway through.
std::map<std::string, fs::EntryInfo> ReadAll(const std::string& folder, bool followLinks = false) {
  std::map<std::string, fs::EntryInfo> out;
  fs::DirReader reader(folder);
  EXPECT_TRUE(reader.IsOpen());
  while (reader.Next()) {
    fs::EntryInfo info;
    EXPECT_TRUE(reader.Stat(info, followLinks)) << reader.Name();
    out[reader.Name()] = info;
  }
  EXPECT_EQ(reader.ErrorCode(), 0);
  return out;
}

TEST(DirReader, ListsEveryEntryWithKindSizeAndTime) {
  TempDir tmp;
  test::WriteFile(tmp / "plain.txt", "12345");
  test::WriteFile(tmp / "名字 with blanks.dat", "xy");
  test::MakeDirs(tmp / "sub");
  test::WriteFile(tmp / "sub/inner.txt", "inner");
  // A fixed whole-second mtime lets the check below require the exact value back from the listing.
  test::SetMTime(tmp / "plain.txt", 1600000000);

  const auto entries = ReadAll(tmp.Path());
  // The three entries are plain.txt, the name with non-ASCII characters and blanks, and sub.
  ASSERT_EQ(entries.size(), 3u);  // "." and ".." never show; the inner file is one level down
  EXPECT_EQ(entries.at("plain.txt").size, 5u);
  EXPECT_EQ(entries.at("plain.txt").mtime, 1600000000);
  EXPECT_FALSE(entries.at("plain.txt").IsDirectory());
  EXPECT_EQ(entries.at("名字 with blanks.dat").size, 2u);
  EXPECT_TRUE(entries.at("sub").IsDirectory());
  // A folder reports size 0 whatever it holds.
  EXPECT_EQ(entries.at("sub").size, 0u);

  // A trailing separator makes no difference.
  EXPECT_EQ(ReadAll(tmp.Slash()).size(), 3u);
}

TEST(DirReader, TypeComesFromTheEntryItself) {
  TempDir tmp;
  test::WriteFile(tmp / "f", "x");
  test::MakeDirs(tmp / "d");
  // Only Type() is asked here, with no Stat call, so the kind has to come from the listing itself.
  fs::DirReader reader(tmp.Path());
  std::map<std::string, fs::EntryType> types;
  while (reader.Next()) types[reader.Name()] = reader.Type();
  EXPECT_EQ(types.at("f"), fs::EntryType::File);
  EXPECT_EQ(types.at("d"), fs::EntryType::Directory);
}

TEST(DirReader, IncludesHiddenAndReadOnlyEntries) {
  TempDir tmp;
  const std::string hidden = tmp / ".hidden";
  const std::string readOnly = tmp / "ro.txt";
  test::WriteFile(hidden, "h");
  test::WriteFile(readOnly, "r");
  // The listing must report these bits back, and read-only must not bring hidden along with it.
  ASSERT_TRUE(fs::SetAttributes(hidden, fs::kAttrHidden));
  ASSERT_TRUE(fs::SetAttributes(readOnly, fs::kAttrReadOnly));

  const auto entries = ReadAll(tmp.Path());
  ASSERT_EQ(entries.count(".hidden"), 1u);
  ASSERT_EQ(entries.count("ro.txt"), 1u);
  EXPECT_TRUE(entries.at(".hidden").attributes & fs::kAttrHidden);
  EXPECT_TRUE(entries.at("ro.txt").attributes & fs::kAttrReadOnly);
  EXPECT_FALSE(entries.at("ro.txt").attributes & fs::kAttrHidden);
}

TEST(DirReader, MissingFolderDoesNotOpen) {
  TempDir tmp;
  // A folder that does not exist has to be told apart from an empty one: it does not open, Next
  // yields nothing, and the error code is set.
  fs::DirReader reader(tmp / "nothing-here");
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_FALSE(reader.Next());
  EXPECT_NE(reader.ErrorCode(), 0);
}

TEST(DirReader, EmptyFolderHasNoEntries) {
  TempDir tmp;
  // The empty case opens and ends with error code 0, unlike the missing folder above.
  fs::DirReader reader(tmp.Path());
  EXPECT_TRUE(reader.IsOpen());
  EXPECT_FALSE(reader.Next());
  EXPECT_EQ(reader.ErrorCode(), 0);
}

TEST(Fs, SizesBeyondFourGigabytesAreKept) {
  TempDir tmp;
  // 5 << 30 is 5368709120, plus 123 gives 5368709243, which is more than the 4294967296 a 32-bit
  // size can hold. Both the listing and Stat must keep all 64 bits.
  const uint64_t size = (uint64_t{5} << 30) + 123;  // 5 GiB and a bit, sparse
  test::MakeSparseFile(tmp / "big.bin", size);
  EXPECT_EQ(ReadAll(tmp.Path()).at("big.bin").size, size);
  fs::EntryInfo info;
  ASSERT_TRUE(fs::Stat(tmp / "big.bin", info, false));
  EXPECT_EQ(info.size, size);
}

TEST(Fs, AttributesRoundTrip) {
  TempDir tmp;
  const std::string file = tmp / "a.txt";
  test::WriteFile(file, "a");
  // Read-only is first set, then cleared with 0. Only the read-only bit is compared, because a
  // file may carry other attributes beside it.
  for (uint32_t wanted : {uint32_t{fs::kAttrReadOnly}, uint32_t{0}}) {
    ASSERT_TRUE(fs::SetAttributes(file, wanted));
    EXPECT_EQ(fs::GetAttributes(file) & fs::kAttrReadOnly, wanted & fs::kAttrReadOnly);
  }
#ifdef _WIN32
  // Hidden and system are real attributes on Windows; setting some leaves the others alone.
  ASSERT_TRUE(fs::SetAttributes(file, fs::kAttrHidden | fs::kAttrSystem));
  EXPECT_EQ(fs::GetAttributes(file) & 0x7u, uint32_t{fs::kAttrHidden | fs::kAttrSystem});
  ASSERT_TRUE(fs::SetAttributes(file, 0));
  EXPECT_EQ(fs::GetAttributes(file) & 0x7u, 0u);
#endif
  EXPECT_TRUE(fs::GetAttributes(tmp.Path()) & fs::kAttrDirectory);
  // A missing path gives the kInvalidAttributes marker rather than 0, so it cannot be mistaken for
  // a file with no attributes.
  EXPECT_EQ(fs::GetAttributes(tmp / "missing"), fs::kInvalidAttributes);
  EXPECT_FALSE(fs::SetAttributes(tmp / "missing", 0));
}

TEST(Fs, ReadOnlyFileCannotBeDeletedUntilCleared) {
  TempDir tmp;
  const std::string file = tmp / "ro.txt";
  test::WriteFile(file, "r");
  ASSERT_TRUE(fs::SetAttributes(file, fs::kAttrReadOnly));
#ifdef _WIN32
  // Windows refuses to delete a read-only file; POSIX leaves that to the folder's permissions.
  EXPECT_FALSE(fs::DeleteFile(file));
  EXPECT_TRUE(fs::Exists(file));
#endif
  // Once read-only is cleared, deleting must work on every platform.
  ASSERT_TRUE(fs::SetAttributes(file, 0));
  EXPECT_TRUE(fs::DeleteFile(file));
  EXPECT_FALSE(fs::Exists(file));
}

TEST(Fs, FoldersAreCreatedAndRemoved) {
  TempDir tmp;
  EXPECT_TRUE(fs::CreateDirectory(tmp / "one"));
  EXPECT_FALSE(fs::CreateDirectory(tmp / "one"));  // already there
  // CreateDirectory makes one level only, so a missing parent makes it fail.
  EXPECT_FALSE(fs::CreateDirectory(tmp / "no/parent"));
  EXPECT_TRUE(fs::CreateDirectories(tmp / "a/b/c"));
  EXPECT_TRUE(fs::IsDirectory(tmp / "a/b/c"));
  // Unlike CreateDirectory, CreateDirectories counts a folder that already exists as success.
  EXPECT_TRUE(fs::CreateDirectories(tmp / "a/b/c"));  // existing is fine
  // RemoveDirectory removes only empty folders.
  EXPECT_FALSE(fs::RemoveDirectory(tmp / "a"));       // not empty
  EXPECT_TRUE(fs::RemoveDirectory(tmp / "a/b/c"));
  EXPECT_FALSE(fs::Exists(tmp / "a/b/c"));
  EXPECT_FALSE(fs::DeleteFile(tmp / "a/b"));  // a folder is not a file
  EXPECT_TRUE(fs::IsDirectory(tmp / "a/b"));
}

TEST(Fs, MoveFileNeverReplaces) {
  TempDir tmp;
  test::WriteFile(tmp / "from.txt", "from");
  test::WriteFile(tmp / "to.txt", "to");
  // A failed move must leave both files as they were.
  EXPECT_FALSE(fs::MoveFile(tmp / "from.txt", tmp / "to.txt"));
  EXPECT_EQ(test::ReadFile(tmp / "to.txt"), "to");
  EXPECT_EQ(test::ReadFile(tmp / "from.txt"), "from");

  EXPECT_TRUE(fs::MoveFile(tmp / "from.txt", tmp / "new.txt"));
  EXPECT_FALSE(fs::Exists(tmp / "from.txt"));
  EXPECT_EQ(test::ReadFile(tmp / "new.txt"), "from");

  // Folders move too.
  test::WriteFile(tmp / "dir/x", "x");
  // The same call renames a whole folder with its contents.
  EXPECT_TRUE(fs::MoveFile(tmp / "dir", tmp / "dir2"));
  EXPECT_EQ(test::ReadFile(tmp / "dir2/x"), "x");
}

TEST(Fs, CopyFileKeepsContentAndTime) {
  TempDir tmp;
  std::string content(300000, '\0');
  // i * 7 is cut to one byte, and since 7 is odd this cycles through all 256 byte values, zero
  // included. For example i = 37 gives 259, which is stored as 3. A copy that stopped at a zero
  // byte or truncated the data would therefore differ.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  test::WriteFile(tmp / "src.bin", content);
  test::SetMTime(tmp / "src.bin", 1500000000);

  // With failIfExists set to true, the copy must still succeed when the target is absent.
  ASSERT_TRUE(fs::CopyFile(tmp / "src.bin", tmp / "dst.bin", true));
  EXPECT_EQ(test::ReadFile(tmp / "dst.bin"), content);
  fs::EntryInfo info;
  ASSERT_TRUE(fs::Stat(tmp / "dst.bin", info, false));
  EXPECT_EQ(info.mtime, 1500000000);

  // failIfExists leaves the target alone; without it the target is replaced.
  test::WriteFile(tmp / "other.txt", "other");
  EXPECT_FALSE(fs::CopyFile(tmp / "other.txt", tmp / "dst.bin", true));
  EXPECT_EQ(test::ReadFile(tmp / "dst.bin"), content);
  EXPECT_TRUE(fs::CopyFile(tmp / "other.txt", tmp / "dst.bin", false));
  EXPECT_EQ(test::ReadFile(tmp / "dst.bin"), "other");

  // A failed copy from a missing source must not leave an empty target behind.
  EXPECT_FALSE(fs::CopyFile(tmp / "missing", tmp / "x", false));
  EXPECT_FALSE(fs::Exists(tmp / "x"));
}

TEST(Fs, ReadHeadReadsOnlyTheStart) {
  TempDir tmp;
  test::WriteFile(tmp / "f.bin", "0123456789");
  test::WriteFile(tmp / "short.bin", "ab");
  char buf[16] = {};
  // Starting at -1 shows that a successful read sets error back to 0.
  int error = -1;
  EXPECT_EQ(fs::ReadHead(tmp / "f.bin", buf, 4, error), 4);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(std::string(buf, 4), "0123");
  // The count is capped by the file's length: asking for 16 bytes of a 2-byte file returns 2.
  EXPECT_EQ(fs::ReadHead(tmp / "short.bin", buf, 16, error), 2);
  EXPECT_EQ(std::string(buf, 2), "ab");
  // Failure returns -1 and sets error to a code that ErrorText can describe.
  EXPECT_EQ(fs::ReadHead(tmp / "missing", buf, 4, error), -1);
  EXPECT_NE(error, 0);
  EXPECT_FALSE(fs::ErrorText(error).empty());
}

TEST(Fs, ReadHeadWorksWhileAnotherWriterHoldsTheFile) {
  TempDir tmp;
  fs::File writer;
  ASSERT_TRUE(writer.Create(tmp / "busy.bin", true));
  ASSERT_TRUE(writer.WriteAll("GIF89a", 6));
  char buf[6] = {};
  int error = 0;
  // The writer is still open, neither closed nor flushed by the test, when the head is read, and
  // the written bytes must already be readable.
  EXPECT_EQ(fs::ReadHead(tmp / "busy.bin", buf, 6, error), 6);
  EXPECT_EQ(std::string(buf, 6), "GIF89a");
}

TEST(File, CreateExclusiveClaimsTheNameOnce) {
  TempDir tmp;
  fs::File f;
  ASSERT_TRUE(f.Create(tmp / "n.txt", true));
  ASSERT_TRUE(f.WriteAll("hello", 5));
  ASSERT_TRUE(f.Close());
  fs::File again;
  // Exclusive creation fails on an existing name and leaves its content untouched.
  EXPECT_FALSE(again.Create(tmp / "n.txt", true));
  EXPECT_EQ(test::ReadFile(tmp / "n.txt"), "hello");

  fs::File in, out;
  ASSERT_TRUE(in.OpenRead(tmp / "n.txt"));
  ASSERT_TRUE(out.Create(tmp / "copy.txt", false));
  // CopyFrom moves the whole content of the open source into the newly created target.
  EXPECT_TRUE(out.CopyFrom(in));
  out.Close();
  EXPECT_EQ(test::ReadFile(tmp / "copy.txt"), "hello");
}

TEST(Fs, PathsAndFolders) {
#ifdef _WIN32
  for (const char* yes : {"C:\\x", "c:/x", "C:\\", "\\\\server\\share\\x"})
    EXPECT_TRUE(fs::IsAbsolute(yes)) << yes;
  // "C:" and "C:x" are relative to the drive's current folder, and "\x" is relative to the current
  // drive, so none of them count as absolute.
  for (const char* no : {"", "x", "C:", "C:x", "\\x", "..\\x"}) EXPECT_FALSE(fs::IsAbsolute(no)) << no;
#else
  for (const char* yes : {"/", "/x/y"}) EXPECT_TRUE(fs::IsAbsolute(yes)) << yes;
  // On POSIX only a leading '/' counts; "~" is not expanded.
  for (const char* no : {"", "x", "./x", "~/x"}) EXPECT_FALSE(fs::IsAbsolute(no)) << no;
#endif
  const std::string program = fs::ProgramFolder();
  ASSERT_FALSE(program.empty());
  // ProgramFolder ends with the separator, while HomeFolder below does not.
  EXPECT_EQ(program.back(), kPathSep);
  EXPECT_TRUE(fs::IsDirectory(program));
  const std::string home = fs::HomeFolder();
  EXPECT_TRUE(fs::IsAbsolute(home)) << home;
  EXPECT_NE(home.back(), kPathSep);
  EXPECT_EQ(fs::JoinPath("a", "b"), std::string("a") + kPathSep + "b");
  // JoinPath adds no second separator when the first part already ends in one.
  EXPECT_EQ(fs::JoinPath(std::string("a") + kPathSep, "b"), std::string("a") + kPathSep + "b");
}

TEST(Fs, LocalTimeCoversAnyYear) {
  // Mid-day in mid-month, so that no time zone moves the date past a month's end.
  struct Case {
    // Seconds since 1970, and negative values are allowed.
    fs::FileTime t;
    int year, month, day;
  } cases[] = {
      {43200, 1970, 1, 1},          // 1970-01-01 12:00 UTC
      {-2208945600LL, 1900, 1, 1},  // 1900-01-01 12:00 UTC, before 1970
      {4102488000LL, 2100, 1, 1},   // 2100-01-01 12:00 UTC, after 2038
      {1718452800LL, 2024, 6, 15},  // 2024-06-15 12:00 UTC
  };
  for (const Case& c : cases) {
    const fs::LocalTime lt = fs::ToLocalTime(c.t);
    EXPECT_EQ(lt.year, c.year) << c.t;
    EXPECT_EQ(lt.month, c.month) << c.t;
    EXPECT_EQ(lt.day, c.day) << c.t;
  }
}

// ---- Links: made natively by the test, under Wine by the host-side fixture step ----

class Links : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes or finds the link layout under the temporary folder. An empty path means no links
    // could be made, so the whole fixture is skipped.
    layout_ = test::HostLinkLayout("platform", tmp_.Path());
    if (layout_.empty()) GTEST_SKIP() << "no symbolic links can be made here";
  }
  std::string At(const std::string& name) const { return fs::JoinPath(layout_, name); }

  TempDir tmp_;
  std::string layout_;
};

TEST_F(Links, ShowAsReparsePointsAndAreNeverFollowedByTheReader) {
  fs::DirReader reader(layout_);
  std::map<std::string, fs::EntryType> types;
  std::map<std::string, fs::EntryInfo> infos;
  while (reader.Next()) {
    types[reader.Name()] = reader.Type();
    // Stat is called with followLinks false, so each entry describes the link itself.
    ASSERT_TRUE(reader.Stat(infos[reader.Name()], false));
  }
  ASSERT_EQ(types.count("target"), 1u);
  ASSERT_EQ(types.count("dirlink"), 1u);
  EXPECT_EQ(types.at("target"), fs::EntryType::Directory);
  EXPECT_FALSE(infos.at("target").IsLink());
  // A link to a folder carries the directory attribute, as a junction does.
  EXPECT_EQ(types.at("dirlink"), fs::EntryType::Link);
  EXPECT_TRUE(infos.at("dirlink").IsLink());
  EXPECT_TRUE(infos.at("dirlink").IsDirectory());
  EXPECT_TRUE(fs::GetAttributes(At("dirlink")) & fs::kAttrReparsePoint);
  EXPECT_TRUE(fs::GetAttributes(At("dirlink")) & fs::kAttrDirectory);
  // The checks above hold on every platform; the rest hold only natively.
  if (test::UnderWine()) return;  // Wine shows the other links as plain files or not at all
  for (const char* link : {"filelink", "dangling"}) {
    ASSERT_EQ(types.count(link), 1u) << link;
    EXPECT_EQ(types.at(link), fs::EntryType::Link) << link;
    EXPECT_TRUE(infos.at(link).IsLink()) << link;
    EXPECT_FALSE(infos.at(link).IsDirectory()) << link;
  }
  EXPECT_TRUE(fs::GetAttributes(At("filelink")) & fs::kAttrReparsePoint);
  EXPECT_FALSE(fs::GetAttributes(At("filelink")) & fs::kAttrDirectory);
}

TEST_F(Links, QueriesFollowWhereTheySaySo) {
  // IsDirectory and IsFile go through the link to its target.
  EXPECT_TRUE(fs::IsDirectory(At("dirlink")));
  EXPECT_FALSE(fs::IsFile(At("dirlink")));
  EXPECT_TRUE(fs::IsFile(At("filelink")));
  if (test::UnderWine()) return;
  // Exists does not need the link's target to exist: a dangling link still exists, but it is not a
  // folder.
  EXPECT_TRUE(fs::Exists(At("dangling")));
  EXPECT_FALSE(fs::IsDirectory(At("dangling")));
}

TEST_F(Links, DeletingALinkNeverReachesItsTarget) {
  // The results are kept and checked after all three deletions, so that the targets can be checked
  // first in both branches.
  const bool dirGone = fs::DeleteFile(At("dirlink"));
  const bool fileGone = fs::DeleteFile(At("filelink"));
  // Removing a link to an empty folder as if it were a folder leaves the folder.
  fs::RemoveDirectory(At("emptylink"));
  const bool emptyGone = fs::DeleteFile(At("emptylink"));
  EXPECT_TRUE(fs::IsDirectory(At("emptytarget")));
  EXPECT_EQ(test::ReadFile(At("target") + kPathSep + "keep.txt"), "kept");
  EXPECT_TRUE(fs::IsDirectory(At("target")));
  if (test::UnderWine()) {
    // Wine would delete the targets through the links: the layer refuses instead.
    EXPECT_FALSE(dirGone);
    EXPECT_FALSE(fileGone);
    EXPECT_FALSE(emptyGone);
    EXPECT_TRUE(fs::Exists(At("dirlink")));
    EXPECT_EQ(test::ReadFile(At("filelink")), "kept");
  } else {
    EXPECT_TRUE(dirGone);
    EXPECT_TRUE(fileGone);
    EXPECT_TRUE(emptyGone);
    EXPECT_FALSE(fs::Exists(At("dirlink")));
    EXPECT_FALSE(fs::Exists(At("emptylink")));
    EXPECT_FALSE(fs::Exists(At("filelink")));
  }
}

#ifndef _WIN32
TEST_F(Links, ReadLinkGivesTheStoredText) {
  std::string target;
  ASSERT_TRUE(fs::ReadLink(At("dirlink"), target));
  // ReadLink returns the stored relative text as it was written, not a resolved path.
  EXPECT_EQ(target, "target");
  // A path that is not a link makes ReadLink fail.
  EXPECT_FALSE(fs::ReadLink(At("target"), target));
}
#endif

}  // namespace
}  // namespace zelvo

#ifdef _WIN32
#include "platform/win32/ReparseTags.h"

namespace zelvo::test {
namespace {

// Only reparse points that stand for another place are links; cloud placeholders, deduplicated
// and compressed files are the ordinary files and folders they look like.
TEST(ReparseTags, OnlyNameSurrogatesAreLinks) {
  // Each case gives raw attributes and a reparse tag, and says whether the result must still carry
  // the reparse-point bit.
  constexpr DWORD kDirLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  struct Case {
    DWORD attributes;
    DWORD tag;
    bool link;
  };
  const Case cases[] = {
      {kDirLink, 0xA000000C, true},   // symbolic link
      {kDirLink, 0xA0000003, true},   // junction
      {kDirLink, 0, true},            // the system did not say: never followed
      {kDirLink, 0x9000601A, false},  // cloud-file placeholder folder
      {FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_ARCHIVE, 0x80000013, false},  // deduplicated file
      {FILE_ATTRIBUTE_REPARSE_POINT, 0x80000017, false},                           // compressed (WOF) file
      {FILE_ATTRIBUTE_DIRECTORY, 0, false},                                        // no reparse point
  };
  for (const Case& c : cases) {
    const DWORD a = win::ClassifiedAttributes(c.attributes, c.tag);
    EXPECT_EQ((a & FILE_ATTRIBUTE_REPARSE_POINT) != 0, c.link) << std::hex << c.tag;
    // The reparse bit is masked out on both sides, so every other attribute bit has to pass
    // through unchanged.
    EXPECT_EQ(a & ~static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT),
              c.attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT));
  }
}

}  // namespace
}  // namespace zelvo::test
#endif
