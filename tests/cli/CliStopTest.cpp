// Signals sent to the real zelvo-cli program while it deletes many folders: a stopped delete
// names what it did not delete.
#include <gtest/gtest.h>

#include <string>

#include "cli/CliProcess.h"
#include "support/TempDir.h"

namespace zelvo::test {
namespace {

TEST(CliStopDelete, ASignalBetweenEntriesNamesWhatWasNotDeleted) {
  TempDir dir;
  const std::vector<std::string> paths = MakeManyEntries(dir.Path(), 300, 300);
  std::vector<std::string> args{"delete"};
  args.insert(args.end(), paths.begin(), paths.end());
  CliProcess p = StartCli(args);
  ASSERT_TRUE(WaitFor([&] { return CatchesSignal(p.pid, SIGTERM); }));
  ASSERT_EQ(kill(p.pid, SIGTERM), 0);
  const CliEnd end = WaitForEnd(p);
  ASSERT_TRUE(WIFEXITED(end.status)) << "ended by the signal instead of stopping cleanly";
  EXPECT_EQ(WEXITSTATUS(end.status), 143) << end.err;
  const std::string::size_type named = end.err.find("zelvo-cli: stopped by SIGTERM; not deleted:");
  ASSERT_NE(named, std::string::npos) << end.err;
  // Each path named as not deleted is still there, every other one is gone.
  int kept = 0;
  for (const std::string& path : paths) {
    const bool listed = end.err.find(" '" + path + "'", named) != std::string::npos;
    EXPECT_EQ(fs::Exists(path), listed) << path;
    kept += listed;
  }
  EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace zelvo::test
