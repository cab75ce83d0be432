// Ctrl+C during a long walk of the real zelvo-cli program: it stops cleanly, prints what it found
// so far and ends with exit code 130. POSIX only: the test sends the signal itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "cli/CliRun.h"
#include "support/TempDir.h"

namespace zelvo::test {
namespace {

struct Process {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
};

Process Start(const std::vector<std::string>& args) {
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  Process p;
  p.pid = fork();
  if (p.pid == 0) {
    // The child starts without this process's Ctrl+C handler, so that the handler seen in
    // /proc is the program's own.
    signal(SIGINT, SIG_DFL);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    std::vector<char*> argv{const_cast<char*>(ZELVO_CLI_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  p.out = out[0];
  p.err = err[0];
  return p;
}

// True once the process runs the program (not the forked copy of this test, which carries this
// test's own handler until it execs) and has its handler for SIGINT in place (SigCgt in
// /proc/PID/status).
bool CatchesInterrupt(pid_t pid) {
  char exe[4096];
  const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe - 1);
  if (n <= 0) return false;
  exe[n] = '\0';
  char* program = realpath(ZELVO_CLI_PATH, nullptr);
  const bool running = program && std::string(exe) == program;
  std::free(program);
  if (!running) return false;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGINT - 1))) != 0;
  }
  return false;
}

std::string ReadAll(int fd) {
  std::string s;
  char buf[65536];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return s;
}

TEST(CliInterrupt, CtrlCDuringALargeWalkEndsWith130AndThePartialResult) {
  TempDir dir;
  // Enough entries that the walk takes a while after the handler is in place.
  for (int d = 0; d < 100; ++d) {
    const std::string folder = dir / ("d" + std::to_string(d));
    MakeDirs(folder);
    for (int f = 0; f < 1000; ++f) {
      const int fd = open((folder + "/f" + std::to_string(f)).c_str(), O_CREAT | O_WRONLY, 0644);
      ASSERT_GE(fd, 0);
      close(fd);
    }
  }
  const CliResult full = RunCli({"large", dir.Path(), "--min-mb", "0"});
  ASSERT_EQ(full.code, 0);
  const auto allLines = Lines(full.out);
  ASSERT_EQ(allLines.size(), 100000u);

  Process p = Start({"large", dir.Path(), "--min-mb", "0"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!CatchesInterrupt(p.pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_EQ(kill(p.pid, SIGINT), 0);
  std::string out;
  std::thread reader([&] { out = ReadAll(p.out); });
  const std::string err = ReadAll(p.err);
  reader.join();
  int status = 0;
  ASSERT_EQ(waitpid(p.pid, &status, 0), p.pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal instead of stopping cleanly";
  EXPECT_EQ(WEXITSTATUS(status), 130);

  // What it printed is the start of the full result, in walk order, and short of it.
  const auto partial = Lines(out);
  EXPECT_LT(partial.size(), allLines.size());
  for (std::size_t i = 0; i < partial.size(); ++i) ASSERT_EQ(partial[i], allLines[i]) << "line " << i;
  EXPECT_NE(err.find("stopped by Ctrl+C"), std::string::npos) << err;
  EXPECT_EQ(err.find('\r'), std::string::npos) << "no progress line in a pipe";
}

}  // namespace
}  // namespace zelvo::test
