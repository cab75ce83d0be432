// The locale's separators are usable in scan lines.
#include <gtest/gtest.h>

#include "platform/Locale.h"

namespace zelvo {
namespace {

TEST(Locale, SeparatorsAreNeverEmpty) {
  EXPECT_FALSE(locale::ThousandsSeparator().empty());
  const char t = locale::TimeSeparator();
  EXPECT_GT(static_cast<unsigned char>(t), ' ');
  EXPECT_LT(static_cast<unsigned char>(t), 0x80);
}

}  // namespace
}  // namespace zelvo
