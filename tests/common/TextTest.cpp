/*
 * Tests for the text helpers: trimming blanks, adding or removing trailing path separators, strict
 * parsing of 32-bit integers with a fixed error message, and grouping digits by thousands.
 */
#include "common/Text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/PathSep.h"

namespace zelvo {
namespace {

TEST(TrimBlanks, StripsBlanksAndControlCharacters) {
  EXPECT_EQ(TrimBlanks("  a b \t\r\n"), "a b");
  EXPECT_EQ(TrimBlanks(" \t "), "");
  EXPECT_EQ(TrimBlanks("x"), "x");
}

TEST(WithTrailingSeparator, AppendsOnlyWhereMissing) {
  const std::string sep(1, kPathSep);
  EXPECT_EQ(WithTrailingSeparator("data"), "data" + sep);
  EXPECT_EQ(WithTrailingSeparator("data" + sep), "data" + sep);
  EXPECT_EQ(WithTrailingSeparator(""), "");  // an empty edit stays empty
  // A blanks-only edit gets no separator either.
  EXPECT_EQ(WithTrailingSeparator("   "), "   ");
}

TEST(WithoutTrailingSeparators, KeepsRoots) {
  struct Case {
    std::string path;
    std::string expected;
  };
  // Runs of trailing separators are removed, but a root keeps exactly one.
  std::vector<Case> cases = {
      {"/tmp/cache///", "/tmp/cache"}, {"/tmp/cache", "/tmp/cache"}, {"/", "/"}, {"///", "/"}, {"", ""},
  };
#ifdef _WIN32
  // A drive root keeps its separator, and trailing separators of both kinds are removed.
  cases.push_back({"C:\\", "C:\\"});
  cases.push_back({"C:\\\\", "C:\\"});
  cases.push_back({"C:/", "C:/"});
  cases.push_back({"C:\\Temp\\/", "C:\\Temp"});
#endif
  for (const Case& c : cases) EXPECT_EQ(WithoutTrailingSeparators(c.path), c.expected) << c.path;
}

TEST(StrToInt32, Accepts) {
  struct Case {
    std::string text;
    int32_t expected;
  };
  // Leading blanks, a sign and leading zeros are accepted across the whole int32 range.
  const Case cases[] = {
      {"1024", 1024},
      {"0", 0},
      {"  12", 12},
      {"+7", 7},
      {"-5", -5},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"0001", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToInt32(c.text), c.expected) << c.text;
}

TEST(StrToInt32, RejectsWithTheConversionMessage) {
  const std::string bad[] = {
      "", "abc", "12 ", "1.5", "-", " ", "1e3", "+-1", "2147483648", "-2147483649", "99999999999999999999"};
  for (const std::string& text : bad) {
    try {
      StrToInt32(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
  }
}

TEST(FormatThousands, GroupsOfThree) {
  // The separator is the locale's; only where it goes is checked here.
  const std::string sep = FormatThousands(1000).substr(1, FormatThousands(1000).size() - 4);
  EXPECT_EQ(FormatThousands(0), "0");
  EXPECT_EQ(FormatThousands(999), "999");
  EXPECT_EQ(FormatThousands(1000), "1" + sep + "000");
  EXPECT_EQ(FormatThousands(1234567), "1" + sep + "234" + sep + "567");
  // The largest uint64_t value, 2^64 - 1.
  EXPECT_EQ(FormatThousands(18446744073709551615ull),
            "18" + sep + "446" + sep + "744" + sep + "073" + sep + "709" + sep + "551" + sep + "615");
}

}  // namespace
}  // namespace zelvo
