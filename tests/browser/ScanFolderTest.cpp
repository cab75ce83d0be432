#include "browser/ScanFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "browser/ScanLine.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zelvo {
namespace {

using test::TempDir;

// 2012-03-05 09:07:30 UTC.
constexpr int64_t kTime = 1330938450;

#ifdef _WIN32
// "yyyy-mm-dd hh:nn" of a time seen `offsetMinutes` east of UTC, by the civil calendar.
std::string ShiftedText(int64_t t, int64_t offsetMinutes) {
  int64_t minutes = t / 60 + offsetMinutes;
  if (t % 60 < 0) --minutes;
  int64_t days = minutes / 1440;
  int64_t inDay = minutes % 1440;
  if (inDay < 0) {
    inDay += 1440;
    --days;
  }
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day),
                static_cast<long long>(inDay / 60), static_cast<long long>(inDay % 60));
  return buf;
}

// Under Windows the zone is the machine's; a zone without summer time has one fixed offset.
std::string LocalText(int64_t t) {
  TIME_ZONE_INFORMATION tzi;
  GetTimeZoneInformation(&tzi);
  return ShiftedText(t, -static_cast<int64_t>(tzi.Bias));
}

bool ZoneHasSummerTime() {
  TIME_ZONE_INFORMATION tzi;
  return GetTimeZoneInformation(&tzi) != TIME_ZONE_ID_UNKNOWN && tzi.DaylightDate.wMonth != 0;
}
#endif

class ScanFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    // A zone eight hours east of UTC without summer time, so that the expected texts are fixed
    // and show that the time is local.
    setenv("TZ", "CST-8", 1);
    tzset();
#endif
  }

  // The time field of kTime (TimeField checks the conversion itself).
  static std::string T() {
#ifdef _WIN32
    return FormatScanTime(kTime);
#else
    return "2012-03-05 17:07";
#endif
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
  }
};

struct Entry {
  const char* path;  // relative, "/" between parts; a final "/" makes a folder
  uint64_t size = 0;
};

struct LayoutCase {
  const char* title;
  std::vector<Entry> entries;
  // The expected lines with "@" for the time field; folder lines first, in any order among
  // themselves (the file system decides), then the file lines, likewise.
  std::vector<std::string> folders;
  std::vector<std::string> files;
};

std::string Fill(std::string line, const std::string& time) {
  const std::size_t at = line.find('@');
  if (at != std::string::npos) line.replace(at, 1, time);
  return line;
}

TEST_F(ScanFolderTest, Layouts) {
  const std::vector<LayoutCase> cases = {
      {"empty folder", {}, {}, {}},
      {"folders only", {{"one/"}, {"two/"}, {"three/"}}, {"*@one", "*@two", "*@three"}, {}},
      {"files only", {{"a.txt", 3}, {"b.bin", 0}}, {}, {"\\@3|a.txt", "\\@0|b.bin"}},
      {"folders before files whatever the names",
       {{"a first file.txt", 1}, {"zz last folder/"}, {"0.dat", 2}, {"ZZ/"}, {"~file", 4}},
       {"*@zz last folder", "*@ZZ"},
       {"\\@1|a first file.txt", "\\@2|0.dat", "\\@4|~file"}},
      {"sizes with thousands separators",
       {{"zero", 0}, {"half-k", 512}, {"thousand", 1000}, {"million", 1234567}},
       {},
       {"\\@0|zero", "\\@512|half-k", "\\@1,000|thousand", "\\@1,234,567|million"}},
      {"names with spaces and Chinese characters",
       {{"我的照片/"}, {"a folder with spaces/"}, {"报告 2012.doc", 10}, {"  two  spaces  .txt", 11}},
       {"*@我的照片", "*@a folder with spaces"},
       {"\\@10|报告 2012.doc", "\\@11|  two  spaces  .txt"}},
      {"hidden entries are listed",
       {{".hidden folder/"}, {".hidden", 5}, {"visible", 6}},
       {"*@.hidden folder"},
       {"\\@5|.hidden", "\\@6|visible"}},
      {"contents of sub-folders are not listed",
       {{"sub/"}, {"sub/inner.txt", 9}, {"sub/deeper/"}, {"top.txt", 8}},
       {"*@sub"},
       {"\\@8|top.txt"}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir dir;
    for (const Entry& e : c.entries) {
      std::string rel = e.path;
      if (rel.back() == '/') {
        rel.pop_back();
        test::MakeDirs(dir / rel);
      } else {
        test::WriteFile(dir / rel, std::string(e.size, 'x'));
      }
    }
    // Times last: making an entry inside a folder changes the folder's time.
    for (const Entry& e : c.entries) {
      std::string rel = e.path;
      if (rel.back() == '/') rel.pop_back();
      test::SetMTime(dir / rel, kTime);
    }

    const std::string text = ScanFolder(dir.Slash());
    if (c.folders.empty() && c.files.empty()) {
      EXPECT_EQ(text, "");
      continue;
    }
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), c.folders.size() + c.files.size()) << text;

    std::vector<std::string> gotFolders(lines.begin(), lines.begin() + c.folders.size());
    std::vector<std::string> gotFiles(lines.begin() + c.folders.size(), lines.end());
    std::vector<std::string> wantFolders, wantFiles;
    for (const std::string& l : c.folders) wantFolders.push_back(Fill(l, T()));
    for (const std::string& l : c.files) wantFiles.push_back(Fill(l, T()));
    std::sort(gotFolders.begin(), gotFolders.end());
    std::sort(gotFiles.begin(), gotFiles.end());
    std::sort(wantFolders.begin(), wantFolders.end());
    std::sort(wantFiles.begin(), wantFiles.end());
    EXPECT_EQ(gotFolders, wantFolders);
    EXPECT_EQ(gotFiles, wantFiles);
  }
}

// The file system's own order is kept: the folders in one order, the files in the same
// relative order, so a scan is stable for an unchanged folder and the two groups never mix.
TEST_F(ScanFolderTest, ManyEntriesKeepFoldersFirst) {
  TempDir dir;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    if (i % 3 == 0)
      test::MakeDirs(dir / ("d" + n));
    else
      test::WriteFile(dir / ("f" + n), n);
  }
  const std::string text = ScanFolder(dir.Slash());
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 300u);
  std::size_t folders = 0;
  while (folders < lines.size() && lines[folders][0] == '*') ++folders;
  EXPECT_EQ(folders, 100u);
  for (std::size_t i = folders; i < lines.size(); ++i) EXPECT_EQ(lines[i][0], '\\') << lines[i];
  for (const std::string& line : lines) {
    const ScanLine s = SplitScanLine(line);
    if (s.kind == '*') {
      EXPECT_EQ(s.rest[0], 'd');
    } else {
      // The size is the number's own length, which the name holds.
      EXPECT_EQ(SizeField(s.rest), std::to_string(NameField(s.rest).size() - 1));
    }
  }
  EXPECT_EQ(ScanFolder(dir.Slash()), text);
}

TEST_F(ScanFolderTest, SizesBeyond32Bits) {
  TempDir dir;
  test::MakeSparseFile(dir / "three.img", 3221225472ULL);
  test::MakeSparseFile(dir / "five.img", 5368709120ULL);
  test::SetMTime(dir / "three.img", kTime);
  test::SetMTime(dir / "five.img", kTime);
  std::vector<std::string> lines = Lines(ScanFolder(dir.Slash()));
  std::sort(lines.begin(), lines.end());
  const std::vector<std::string> want = {Fill("\\@3,221,225,472|three.img", T()),
                                         Fill("\\@5,368,709,120|five.img", T())};
  EXPECT_EQ(lines, want);
}

// The time field is always "yyyy-mm-dd hh:nn" in local time, for years far outside what older
// file systems could store.
TEST_F(ScanFolderTest, TimeField) {
  const struct {
    int64_t time;
    const char* text;  // in the test zone, eight hours east of UTC
  } cases[] = {
      {kTime, "2012-03-05 17:07"},
      {1330938450 - 9 * 3600, "2012-03-05 08:07"},  // another local day than UTC's
      {946684799, "2000-01-01 07:59"},              // 1999-12-31 23:59:59 UTC
      {0, "1970-01-01 08:00"},
      {-315619200, "1960-01-01 08:00"},  // before 1980
      {4102444800, "2100-01-01 08:00"},  // after 2099
      {4354819200, "2108-01-01 08:00"},  // after 2107
      {7258118400, "2200-01-01 08:00"},
  };
#ifdef _WIN32
  if (ZoneHasSummerTime()) GTEST_SKIP() << "the expected times assume a zone without summer time";
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    test::WriteFile(dir / "f", "");
    test::MakeDirs(dir / "d");
    test::SetMTime(dir / "f", c.time);
    test::SetMTime(dir / "d", c.time);
#ifdef _WIN32
    const std::string want = LocalText(c.time);
#else
    const std::string want = c.text;
#endif
    const std::string text = ScanFolder(dir.Slash());
    EXPECT_EQ(text, "*" + want + "d\r\n\\" + want + "0|f\r\n");
  }
}

// Every entry's time field is the platform's own local time of its last-write time, whatever
// the zone does: summer time switching on and off, offsets of half and quarter hours, changes
// at odd moments, and the offsets with seconds of old local mean times.
TEST_F(ScanFolderTest, TimeFieldFollowsTheZone) {
  std::vector<int64_t> times;
  std::mt19937_64 random(20121205);
  for (int i = 0; i < 150; ++i)  // 1901 to 2200
    times.push_back(-2145916800 + static_cast<int64_t>(random() % 9403200000ULL));
  // Around the summer-time changes of 2021 in America and Europe, minute by minute and at the
  // seconds on either side of each hour.
  for (const int64_t change : {1615705200LL, 1636264800LL, 1616893200LL, 1635642000LL}) {
    for (int64_t m = -90; m <= 90; m += 7) times.push_back(change + m * 60);
    for (const int64_t d : {-3601, -3600, -3599, -61, -60, -59, -1, 0, 1, 59, 60, 3599, 3600})
      times.push_back(change + d);
  }
  times.push_back(0);
  times.push_back(-1);

  std::vector<std::string> zones;
#ifdef _WIN32
  zones.push_back("");  // the machine's
#else
  zones = {"CST-8",       "EST5EDT,M3.2.0,M11.1.0",
           "IST-5:30",    "NPT-5:45",
           "LMT-0:19:32", "AAA-0:30BBB-1:15,M3.5.0/2:15,M10.5.0/3:10"};
  for (const char* name : {"Europe/Amsterdam", "America/St_Johns", "Asia/Kolkata", "Australia/Lord_Howe"})
    if (fs::Exists(std::string("/usr/share/zoneinfo/") + name)) zones.push_back(name);
#endif

  TempDir dir;
  for (std::size_t i = 0; i < times.size(); ++i) {
    std::string file = "f";
    file += std::to_string(i);
    const std::string name = dir / file;
    test::WriteFile(name, "");
    test::SetMTime(name, times[i]);
  }
  for (const std::string& zone : zones) {
    SCOPED_TRACE(zone);
#ifndef _WIN32
    setenv("TZ", zone.c_str(), 1);
    tzset();
#endif
    std::size_t checked = 0;
    for (const std::string& line : Lines(ScanFolder(dir.Slash()))) {
      const ScanLine s = SplitScanLine(line);
      const std::size_t i = std::stoul(std::string(NameField(s.rest).substr(1)));
      ASSERT_LT(i, times.size());
      EXPECT_EQ(s.time, FormatScanTime(times[i])) << "time " << times[i];
      ++checked;
    }
    EXPECT_EQ(checked, times.size());
  }
}

TEST_F(ScanFolderTest, MissingFolderGivesNothing) {
  TempDir dir;
  EXPECT_EQ(ScanFolder(dir.Slash() + "no such folder" + kPathSep), "");
  test::WriteFile(dir / "plain.txt", "x");
  EXPECT_EQ(ScanFolder(dir.Slash() + "plain.txt" + kPathSep), "");
}

// Hidden, system and read-only entries are listed like any other.
TEST_F(ScanFolderTest, AttributesDoNotHideEntries) {
  TempDir dir;
  test::WriteFile(dir / "hidden.txt", "h");
  test::WriteFile(dir / "system.dat", "ss");
  test::WriteFile(dir / "readonly.txt", "rrr");
  test::MakeDirs(dir / "hidden system folder");
  ASSERT_TRUE(fs::SetAttributes(dir / "hidden.txt", fs::kAttrHidden));
  ASSERT_TRUE(fs::SetAttributes(dir / "system.dat", fs::kAttrSystem | fs::kAttrHidden));
  ASSERT_TRUE(fs::SetAttributes(dir / "readonly.txt", fs::kAttrReadOnly));
  ASSERT_TRUE(fs::SetAttributes(dir / "hidden system folder",
                                fs::kAttrDirectory | fs::kAttrHidden | fs::kAttrSystem));
  std::vector<std::string> names;
  for (const std::string& line : Lines(ScanFolder(dir.Slash()))) {
    const ScanLine s = SplitScanLine(line);
    std::string entry(1, s.kind);
    entry += s.kind == '*' ? s.rest : NameField(s.rest);
    names.push_back(entry);
  }
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "*hidden system folder");
  std::sort(names.begin() + 1, names.end());
  EXPECT_EQ(names[1], "\\hidden.txt");
  EXPECT_EQ(names[2], "\\readonly.txt");
  EXPECT_EQ(names[3], "\\system.dat");
}

#ifndef _WIN32
// A name with a line break in it cannot stand in a line: it is left out rather than read back
// as a made-up entry (here one that claims to be the file "victim.txt").
TEST_F(ScanFolderTest, NamesWithLineBreaksAreLeftOut) {
  TempDir dir;
  test::WriteFile(dir / "victim.txt", "v");
  test::WriteFile(dir / "plain\nonly newline", "n");
  test::WriteFile(dir / "junk\r\n\\2012-01-01 00:001|victim.txt", "j");
  test::MakeDirs(dir / "sub\r\n*2012-01-01 00:00fake");
  std::vector<std::string> rests;
  for (const std::string& line : Lines(ScanFolder(dir.Slash()))) rests.emplace_back(SplitScanLine(line).rest);
  std::sort(rests.begin(), rests.end());
  EXPECT_EQ(rests, (std::vector<std::string>{"1|plain\nonly newline", "1|victim.txt"}));
}

// The records list what the lines list, in the same order, formatted byte for byte into the same
// text; they also keep what no line can carry (a name with a line break), exact sizes, times to
// the second and whether an entry is a link.
TEST_F(ScanFolderTest, RecordsUnderTheLines) {
  TempDir dir;
  test::MakeDirs(dir / "sub");
  test::MakeSparseFile(dir / "big.bin", 1572864);
  test::WriteFile(dir / "two\r\nlines", "xy");
  ASSERT_TRUE(fs::CreateSymlink(dir / "big.bin", dir / "file link", false));
  ASSERT_TRUE(fs::CreateSymlink(dir / "sub", dir / "folder link", true));
  for (const char* name : {"sub", "big.bin", "two\r\nlines"}) test::SetMTime(dir / name, kTime + 7);

  const std::vector<EntryRecord> records = ScanFolderRecords(dir.Slash());
  ScanLineFormatter format;
  std::string text;
  for (const EntryRecord& r : records)
    if (FitsScanLine(r.name)) format.Append(text, r);
  EXPECT_EQ(text, ScanFolder(dir.Slash()));

  struct Want {
    EntryKind kind;
    uint64_t bytes;
    bool link;
  };
  const std::map<std::string, Want> want = {
      {"sub", {EntryKind::Folder, 0, false}},         {"folder link", {EntryKind::Folder, 0, true}},
      {"big.bin", {EntryKind::File, 1572864, false}}, {"file link", {EntryKind::File, 1572864, true}},
      {"two\r\nlines", {EntryKind::File, 2, false}},
  };
  ASSERT_EQ(records.size(), want.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const EntryRecord& r = records[i];
    const auto it = want.find(r.name);
    ASSERT_NE(it, want.end()) << r.name;
    EXPECT_EQ(r.kind, it->second.kind) << r.name;
    EXPECT_EQ(r.bytes, it->second.bytes) << r.name;
    EXPECT_EQ(r.link, it->second.link) << r.name;
    EXPECT_EQ(r.mtime, kTime + 7) << r.name << ": the time to the second, a link's that of its target";
    EXPECT_FALSE(i > 0 && r.IsFolder() && !records[i - 1].IsFolder()) << "folders come first";
  }
}

// A link to a folder opens like a folder; a link to a file shows the file; a dangling link is
// an empty file.
TEST_F(ScanFolderTest, LinksShowWhatTheyPointTo) {
  TempDir dir;
  test::MakeDirs(dir / "target/inside");
  test::WriteFile(dir / "target/data.bin", std::string(1500, 'd'));
  const std::string listed = dir / "listed";
  test::MakeDirs(listed);
  ASSERT_TRUE(fs::CreateSymlink(dir / "target", listed + "/folder link", true));
  ASSERT_TRUE(fs::CreateSymlink(dir / "target/data.bin", listed + "/file link", false));
  ASSERT_TRUE(fs::CreateSymlink(dir / "nowhere", listed + "/dangling", false));
  ASSERT_TRUE(fs::CreateSymlink("folder link", listed + "/link to link", true));

  std::vector<std::string> lines = Lines(ScanFolder(listed + "/"));
  ASSERT_EQ(lines.size(), 4u);
  std::vector<std::string> folders, files;
  for (const std::string& line : lines) {
    const ScanLine s = SplitScanLine(line);
    (s.kind == '*' ? folders : files).emplace_back(s.rest);
  }
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(folders, (std::vector<std::string>{"folder link", "link to link"}));
  EXPECT_EQ(files, (std::vector<std::string>{"0|dangling", "1,500|file link"}));
  EXPECT_EQ(lines[0][0], '*');
  EXPECT_EQ(lines[1][0], '*');

  // The folder link lists the target's entries.
  const std::vector<std::string> inside = Lines(ScanFolder(listed + "/folder link/"));
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_EQ(SplitScanLine(inside[0]).rest, "inside");
  EXPECT_EQ(SplitScanLine(inside[1]).rest, "1,500|data.bin");
}

// The file pane's listing marks links: a link line with the link's own size (the length of its
// stored text here) and the mark of what it opens as; the lines of other entries stay the same.
TEST_F(ScanFolderTest, MarkedLinksShowThemselves) {
  TempDir dir;
  test::MakeDirs(dir / "target/inside");
  test::WriteFile(dir / "target/data.bin", std::string(1500, 'd'));
  const std::string listed = dir / "listed";
  test::WriteFile(listed + "/plain.txt", "12345");
  test::MakeDirs(listed + "/plain folder");
  ASSERT_TRUE(fs::CreateSymlink(dir / "target", listed + "/folder link", true));
  ASSERT_TRUE(fs::CreateSymlink(dir / "target/data.bin", listed + "/file link", false));
  ASSERT_TRUE(fs::CreateSymlink("nowhere", listed + "/dangling", false));

  std::vector<std::string> got;
  for (const std::string& line :
       Lines(ScanFolder(listed + "/", nullptr, nullptr, nullptr, LinkLines::Marked))) {
    const ScanLine s = SplitScanLine(line);
    got.push_back(std::string(1, s.kind) + std::string(s.rest));
  }
  std::sort(got.begin(), got.end());
  const std::string folderTarget = std::to_string((dir / "target").size());
  const std::string fileTarget = std::to_string((dir / "target/data.bin").size());
  std::vector<std::string> want{"*plain folder", ">" + folderTarget + "|folder link", "@7|dangling",
                                "@" + fileTarget + "|file link", "\\5|plain.txt"};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}
#endif

}  // namespace
}  // namespace zelvo
