// Emptying asks the place policy again once it holds the folder: a folder on the way swapped for a
// link between the first answer and the open (renameat2 RENAME_EXCHANGE in a tight loop) never
// makes it empty a protected place.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cache/DeleteDirectory.h"
#include "platform/Fs.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;

TEST(PlaceSwap, EmptyingNeverReachesAHomeSwappedInOnTheWay) {
  TempDir tmp;
  // The home folder is tmp/prot/c; the cache is tmp/w/a/c, and tmp/w/b is a link to tmp/prot, so
  // that swapping a and b turns the cache's path into the home's.
  const std::string home = tmp / "prot/c";
  test::WriteFile(home + "/sentinel.txt", "stay");
  test::WriteFile(tmp / "prot/c/deeper/sentinel.txt", "stay too");
  test::MakeDirs(tmp / "w/a/c");
  ASSERT_EQ(symlink((tmp / "prot").c_str(), (tmp / "w/b").c_str()), 0);
  test::EnvVar homeVariable("HOME", home);
  const std::string a = tmp / "w/a", b = tmp / "w/b";
  const pid_t swapper = fork();
  if (swapper == 0) {
    for (long i = 0; i < 20000000; ++i) renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
    _exit(0);
  }
  int refused = 0;
  for (int run = 0; run < 600; ++run) {
    if (!DeleteDirectory(tmp / "w/a/c")) ++refused;
    if (test::ReadFile(home + "/sentinel.txt") != "stay") break;
  }
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  EXPECT_EQ(test::ReadFile(home + "/sentinel.txt"), "stay");
  EXPECT_EQ(test::ReadFile(tmp / "prot/c/deeper/sentinel.txt"), "stay too");
  EXPECT_GT(refused, 0);  // the swaps were met
}

}  // namespace
}  // namespace zelvo
#endif
