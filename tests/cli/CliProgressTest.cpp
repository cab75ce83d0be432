// The progress line of a long walk, as a terminal would receive it.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "cli/Progress.h"
#include "cli/Table.h"

namespace zelvo::cli {
namespace {

// True when `text` is valid UTF-8 throughout.
bool ValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t len = b < 0x80             ? 1
                            : (b & 0xE0) == 0xC0 ? 2
                            : (b & 0xF0) == 0xE0 ? 3
                            : (b & 0xF8) == 0xF0 ? 4
                                                 : 0;
    if (len == 0 || i + len > text.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

TEST(CliProgress, PlainCarriageReturnsAndBlanksWholeCharactersOnly) {
  std::ostringstream out, err;
  Io io{out, err, true};
  std::string longFolder = "/data/";
  for (int i = 0; i < 30; ++i) longFolder += "文件夹";  // three bytes per character
  longFolder += "/";
  {
    Progress progress(io);
    progress.Folder(longFolder);
    const std::string first = err.str();
    EXPECT_EQ(first.rfind("\r0 entries  ...", 0), 0u) << first;
    EXPECT_TRUE(ValidUtf8(first)) << "a character was cut in half";
    // Redrawn after the pause: a shorter line covers what is left of the longer one.
    std::this_thread::sleep_for(Progress::kRedrawEvery + std::chrono::milliseconds(50));
    err.str("");
    progress.Folder("/x/");
    EXPECT_EQ(err.str().rfind("\r0 entries  /x/   ", 0), 0u) << err.str();
    EXPECT_EQ(DisplayWidth(err.str().substr(1)), DisplayWidth(first.substr(1))) << err.str();
    err.str("");
  }
  // The line is wiped when the walk ends; no terminal escape is ever written.
  const std::string wiped = err.str();
  EXPECT_EQ(wiped.front(), '\r');
  EXPECT_EQ(wiped.back(), '\r');
  EXPECT_EQ(wiped.find_first_not_of(" \r"), std::string::npos) << wiped;
  EXPECT_EQ(out.str(), "");
}

// A walk through many folders, with a message (and so a wipe) between some of them, writes the
// line no more often than once per pause: a console window takes its time over every write.
TEST(CliProgress, WrittenAtMostOncePerPauseThoughWipedBetween) {
  std::ostringstream out, err;
  Io io{out, err, true};
  const auto start = std::chrono::steady_clock::now();
  {
    Progress progress(io);
    for (int i = 0; i < 200000; ++i) {
      progress.Folder("/data/" + std::to_string(i % 97) + "/");
      progress.Entry();
      if (i % 3 == 0) progress.Finish();  // a folder that could not be read was named
    }
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::size_t lines = 0;
  for (std::size_t at = err.str().find(" entries  "); at != std::string::npos;
       at = err.str().find(" entries  ", at + 1))
    ++lines;
  EXPECT_GE(lines, 1u);
  EXPECT_LE(lines, 1 + static_cast<std::size_t>(elapsed / Progress::kRedrawEvery)) << lines << " lines";
}

TEST(CliProgress, NothingInAPipe) {
  std::ostringstream out, err;
  Io io{out, err, false};
  {
    Progress progress(io);
    progress.Folder("/data/");
    for (int i = 0; i < 1000; ++i) progress.Entry();
  }
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace zelvo::cli
