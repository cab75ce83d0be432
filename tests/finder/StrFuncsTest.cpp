#include "finder/StrFuncs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/PathSep.h"

namespace zelvo {
namespace {

TEST(TextAfterLast, Table) {
  struct Case {
    std::string text;
    char delimiter;
    std::string expected;
  };
  const Case cases[] = {
      {"D:\\Data\\report.doc", '\\', "report.doc"},  // several occurrences: the last one counts
      {"a|b|c", '|', "c"},
      {"1,536|D:\\x.iso", '|', "D:\\x.iso"},
      {"no delimiter", '\\', ""},  // delimiter missing
      {"D:\\Data\\", '\\', ""},    // delimiter is the last character
      {"\\only", '\\', "only"},    // delimiter is the first character
      {"", '|', ""},
      {"中文|名字", '|', "名字"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextAfterLast(c.text, c.delimiter), c.expected) << c.text;
}

TEST(ReverseText, ReversesBytes) {
  EXPECT_EQ(ReverseText("abc"), "cba");
  EXPECT_EQ(ReverseText(""), "");
  EXPECT_EQ(ReverseText("a"), "a");
  EXPECT_EQ(ReverseText("\xE4\xB8\xAD"), "\xAD\xB8\xE4");  // bytes, not characters
}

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
  EXPECT_EQ(WithTrailingSeparator("   "), "   ");
}

TEST(StrToInt32, Accepts) {
  struct Case {
    std::string text;
    int32_t expected;
  };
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

}  // namespace
}  // namespace zelvo
