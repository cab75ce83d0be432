#include "finder/StrFuncs.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zelvo
