// Ctrl+C during a long walk of the real zelvo-cli program: it stops cleanly, prints what it found
// so far and ends with exit code 130. POSIX only: the test sends the signal itself.
#include <gtest/gtest.h>

#include <string>

#include "cli/CliProcess.h"
#include "cli/CliRun.h"
#include "support/TempDir.h"

namespace zelvo::test {
namespace {

TEST(CliInterrupt, CtrlCDuringALargeWalkEndsWith130AndThePartialResult) {
  TempDir dir;
  // Enough entries that the walk takes a while after the handler is in place.
  MakeManyEntries(dir.Path(), 100, 1000);
  const CliResult full = RunCli({"large", dir.Path(), "--min-mb", "0"});
  ASSERT_EQ(full.code, 0);
  const auto allLines = Lines(full.out);
  ASSERT_EQ(allLines.size(), 100000u);

  CliProcess p = StartCli({"large", dir.Path(), "--min-mb", "0"});
  WaitFor([&] { return CatchesSignal(p.pid, SIGINT); });
  ASSERT_EQ(kill(p.pid, SIGINT), 0);
  const CliEnd end = WaitForEnd(p);
  const std::string& out = end.out;
  const std::string& err = end.err;
  ASSERT_TRUE(WIFEXITED(end.status)) << "ended by a signal instead of stopping cleanly";
  EXPECT_EQ(WEXITSTATUS(end.status), 130);

  // What it printed is the start of the full result, in walk order, and short of it.
  const auto partial = Lines(out);
  EXPECT_LT(partial.size(), allLines.size());
  for (std::size_t i = 0; i < partial.size(); ++i) ASSERT_EQ(partial[i], allLines[i]) << "line " << i;
  EXPECT_NE(err.find("stopped by Ctrl+C"), std::string::npos) << err;
  EXPECT_EQ(err.find('\r'), std::string::npos) << "no progress line in a pipe";
}

}  // namespace
}  // namespace zelvo::test
