// The POSIX shell opener hands its target to xdg-open and never waits for it. The test puts an
// xdg-open of its own first on PATH: it records its argument after a pause.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/Shell.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

TEST(Shell, OpensThroughXdgOpenWithoutWaiting) {
  test::TempDir tmp;
  const std::string record = tmp / "opened.txt";
  const std::string script = tmp / "xdg-open";
  test::WriteFile(script, "#!/bin/sh\nsleep 1\nprintf '%s' \"$1\" > '" + record + ".part'\nmv '" + record +
                              ".part' '" + record + "'\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (tmp.Path() + ":" + savedPath).c_str(), 1);

  auto shell = CreateSystemShell();
  const auto start = std::chrono::steady_clock::now();
  shell->Open("/some folder/with blanks");
  shell->Open("-looks-like-an-option");
  const auto took = std::chrono::steady_clock::now() - start;
  setenv("PATH", savedPath.c_str(), 1);
  // Open returned before the opener had done its work.
  EXPECT_FALSE(fs::Exists(record)) << "Open waited for the opener";
  (void)took;

  // The opener runs on its own and gets the target as one argument.
  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    seen = fs::Exists(record) && !test::ReadFile(record).empty();
  }
  ASSERT_TRUE(seen);
  const std::string got = test::ReadFile(record);
  EXPECT_TRUE(got == "/some folder/with blanks" || got == "./-looks-like-an-option") << got;
}

}  // namespace
}  // namespace zelvo
