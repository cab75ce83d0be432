// The POSIX shell opener hands its target to xdg-open and never waits for it. The test puts an
// xdg-open of its own first on PATH: after a pause it appends its argument to a log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/Shell.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(Shell, OpensThroughXdgOpenWithoutWaiting) {
  test::TempDir tmp;
  const std::string log = tmp / "opened.log";
  const std::string script = tmp / "xdg-open";
  test::WriteFile(script, "#!/bin/sh\nsleep 1\nprintf '%s\\n' \"$1\" >> '" + log + "'\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (tmp.Path() + ":" + savedPath).c_str(), 1);

  auto shell = CreateSystemShell();
  shell->Open("/some folder/with blanks");
  shell->Open("-looks-like-an-option");
  setenv("PATH", savedPath.c_str(), 1);
  // Open returned before the opener had done its work.
  EXPECT_FALSE(fs::Exists(log)) << "Open waited for the opener";

  // Each opener runs on its own and gets the target as one argument; a leading "-" cannot pass
  // for an option.
  std::vector<std::string> got;
  for (int i = 0; i < 200 && got.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    got = Lines(test::ReadFile(log));
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], "/some folder/with blanks");
  EXPECT_EQ(got[0], "./-looks-like-an-option");
}

}  // namespace
}  // namespace zelvo
