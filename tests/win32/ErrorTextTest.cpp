// The system's words for a failure, as the failure lines carry them: no line break or blank at
// the end, and words even for the code the platform layer sets itself for a link it does not
// follow.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Fs.h"

namespace zelvo {
namespace {

TEST(ErrorText, TheSystemsWordsEndWithoutALineBreak) {
  const int codes[] = {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED,  ERROR_SHARING_VIOLATION, ERROR_DISK_FULL,
                       ERROR_DIR_NOT_EMPTY,  ERROR_ALREADY_EXISTS, fs::kErrorIsLink};
  for (const int code : codes) {
    const std::string text = fs::ErrorText(code);
    ASSERT_FALSE(text.empty()) << code;
    EXPECT_NE(text.rfind("Error ", 0), 0u) << code << ": " << text;
    for (const char end : {'\r', '\n', ' '}) EXPECT_NE(text.back(), end) << code << ": " << text;
  }
  EXPECT_EQ(fs::ErrorText(fs::kErrorIsLink), "The create operation stopped after reaching a symbolic link.");
}

}  // namespace
}  // namespace zelvo
