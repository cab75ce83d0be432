// The found files as CSV and summed per extension, from walk records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "finder/ExtensionSummary.h"
#include "finder/FoundFilesCsv.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

// Prefixes the name with a folder "d" in the platform's own form, so expected path columns match
// on both separator styles.
std::string P(const std::string& name) {
  return std::string(kPathSep == '/' ? "/d/" : "C:\\d\\") + name;
}

// The record's name is the full path P(name), and mtime defaults to 0.
EntryRecord Found(const std::string& name, uint64_t bytes, fs::FileTime mtime = 0) {
  EntryRecord r;
  r.name = P(name);
  r.bytes = bytes;
  r.mtime = mtime;
  return r;
}

// Builds the expected time column from fs::ToLocalTime, so the test holds in any time zone:
// zero-padded, to the second.
std::string LocalSeconds(fs::FileTime t) {
  const fs::LocalTime lt = fs::ToLocalTime(t);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", lt.year, lt.month, lt.day, lt.hour,
                lt.minute, lt.second);
  return text;
}

// Only a comma, double quote, LF or CR forces quoting, with inner quotes doubled; other names stay
// bare, including non-ASCII ones.
TEST(FoundFilesCsv, FieldsAreQuotedAsRfc4180AsksAndLinesEndInCrLf) {
  struct Case {
    const char* what;
    std::string name;
    std::string field;  // how the name column reads
  };
  const std::vector<Case> cases = {
      {"plain", "a.iso", "a.iso"},
      {"Chinese", "视频 备份.mkv", "视频 备份.mkv"},
      {"comma", "a,b.iso", "\"a,b.iso\""},
      {"quote", "say \"hi\".iso", "\"say \"\"hi\"\".iso\""},
      {"line break", "two\nlines.iso", "\"two\nlines.iso\""},
      {"carriage return", "cr\r.iso", "\"cr\r.iso\""},
  };
  for (const Case& c : cases) {
    const fs::FileTime t = 1700000000;
    // 5368709120 is 5 × 1073741824, more than 32 bits hold, so a narrowed size column would show
    // up here.
    const std::string csv = FoundFilesCsv({Found(c.name, 5368709120ULL, t)}, CsvReader::Program);
    // The path column quotes the same way: the folder goes inside the quotes.
    const bool quoted = c.field[0] == '"';
    // For a quoted name, the opening quote moves in front of the folder: "a,b.iso" gives the
    // quote, then /d/a,b.iso, then the closing quote.
    const std::string pathField = quoted ? "\"" + P("") + c.field.substr(1) : P(c.name);
    EXPECT_EQ(csv, "name,size,time,path\r\n" + c.field + ",5368709120," + LocalSeconds(t) + "," + pathField +
                       "\r\n")
        << c.what;
  }
}

TEST(FoundFilesCsv, TheSpreadsheetExportStartsWithTheMarkAndDisarmsFormulas) {
  const std::vector<EntryRecord> found = {Found("=HYPERLINK(1).iso", 1), Found("-x.iso", 2),
                                          Found("报告.iso", 3)};
  const std::string sheet = FoundFilesCsv(found, CsvReader::Spreadsheet);
  const std::string program = FoundFilesCsv(found, CsvReader::Program);
  // rfind from position 0 matches only at the very start, so this checks that the mark comes first
  // and the header follows it.
  ASSERT_EQ(sheet.rfind("\xEF\xBB\xBF"
                        "name,size,time,path\r\n",
                        0),
            0u);
  EXPECT_NE(sheet.find("\r\n'=HYPERLINK(1).iso,1,"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("\r\n'-x.iso,2,"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("," + P("=HYPERLINK(1).iso") + "\r\n"), std::string::npos) << "the path stays exact";
  EXPECT_NE(sheet.find("\r\n报告.iso,3,"), std::string::npos) << sheet;
  EXPECT_EQ(program.rfind("name,size,time,path\r\n=HYPERLINK(1).iso,1,", 0), 0u) << program;
  // No records still give the header line.
  EXPECT_EQ(FoundFilesCsv({}, CsvReader::Program), "name,size,time,path\r\n");
}

// Extensions fold to lower case and only the last suffix counts; a leading dot alone is no
// extension. Totals: .iso 800, .mkv 150, none 40, .gz 10; share 800/1000 = 0.8.
TEST(ExtensionSummary, FilesAreSummedPerExtensionLargestFirst) {
  const std::vector<EntryRecord> found = {
      Found("a.ISO", 600), Found("b.iso", 200),  Found("c.mkv", 150),
      Found("README", 30), Found(".bashrc", 10), Found("archive.tar.GZ", 10),
  };
  const std::vector<ExtensionTotal> totals = SummariseByExtension(found);
  ASSERT_EQ(totals.size(), 4u);
  EXPECT_EQ(totals[0].extension, ".iso");
  EXPECT_EQ(totals[0].count, 2u);
  EXPECT_EQ(totals[0].bytes, 800u);
  EXPECT_DOUBLE_EQ(totals[0].share, 0.8);
  EXPECT_EQ(totals[1].extension, ".mkv");
  EXPECT_EQ(totals[2].extension, "") << "no extension: README and .bashrc";
  EXPECT_EQ(totals[2].count, 2u);
  EXPECT_EQ(totals[2].bytes, 40u);
  EXPECT_EQ(totals[3].extension, ".gz");
  EXPECT_EQ(ExtensionLabel(""), "(none)");
  double shares = 0;
  for (const ExtensionTotal& t : totals) shares += t.share;
  // EXPECT_DOUBLE_EQ allows the small rounding error left by adding the shares.
  EXPECT_DOUBLE_EQ(shares, 1.0);
}

// With a total of zero bytes, every share is 0 rather than a division by zero.
TEST(ExtensionSummary, EmptyFilesAndNoFilesHaveNoShare) {
  EXPECT_TRUE(SummariseByExtension({}).empty());
  const auto totals = SummariseByExtension({Found("a.iso", 0), Found("b.iso", 0)});
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(totals[0].count, 2u);
  EXPECT_EQ(totals[0].share, 0.0);
}

}  // namespace
}  // namespace zelvo
