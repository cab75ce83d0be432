// What the real zelvo-cli writes and how it ends when its output goes somewhere special: a full
// device (every command fails with the reason, as coreutils do), a terminal (names never send a
// control character raw), a pipe (the bytes exactly). POSIX only: runs the program as a child.
#include <gtest/gtest.h>
#include <pty.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;
using test::WriteFile;

struct Ended {
  int code = -1;  // exit code, or -1 when it did not exit
  std::string out;
  std::string err;
};

// Runs zelvo-cli with its standard output going to the file `outPath` (standard error to a pipe),
// with HOME set to `home` when given.
Ended RunWithOutputTo(const std::vector<std::string>& args, const std::string& outPath,
                      const std::string& home = {}) {
  int err[2];
  EXPECT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) _exit(126);
    dup2(out, 1);
    dup2(err[1], 2);
    close(err[0]);
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
    test::ExecCli(args);
  }
  close(err[1]);
  Ended e;
  e.err = test::ReadAll(err[0]);
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
  return e;
}

// Runs zelvo-cli with standard output and standard error on a terminal (a pseudo-terminal whose
// echo and line-break translation are off, so that the bytes read are the bytes written).
Ended RunOnTerminal(const std::vector<std::string>& args) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    termios t;
    tcgetattr(0, &t);
    cfmakeraw(&t);
    tcsetattr(0, TCSANOW, &t);
    test::ExecCli(args);
  }
  Ended e;
  char buf[4096];
  // The terminal's reading end gives EIO once the program has ended and closed its side.
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) e.out.append(buf, static_cast<std::size_t>(n));
  close(master);
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
  return e;
}

TEST(CliOutput, AFullDeviceFailsEveryCommand) {
  TempDir dir;
  const std::string home = dir / "home";
  WriteFile(dir / "tree/photo", std::string("\xFF\xD8\xFF\xE0 photo", 10));
  WriteFile(dir / "tree/sub/big", std::string(3000, 'x'));
  WriteFile(home + "/.cache/thing/a", "cached");
  WriteFile(dir / "doomed", "x");
  test::MakeDirs(dir / "into");
  const std::string tree = dir / "tree";
  const std::vector<std::vector<std::string>> commands = {
      {"--help"},
      {"scan", "--help"},
      {"scan", tree},
      {"scan", tree, "--json"},
      {"large", tree, "--min-mb", "0"},
      {"large", tree, "--min-mb", "0", "--table"},
      {"large", tree, "--min-mb", "0", "--json"},
      {"types", tree},
      {"types", tree, "--json"},
      {"types", tree, "--summary"},
      {"repair", tree, "--dry-run"},
      {"repair", tree, "--json", "--dry-run"},
      {"caches"},
      {"caches", "--json"},
      {"copy", tree + "/photo", "--into", dir / "into"},
      {"delete", dir / "doomed"},
      {"empty-cache", home + "/.cache/thing"},
  };
  const std::string why = "zelvo-cli: cannot write the output: " + fs::ErrorText(ENOSPC) + "\n";
  for (const auto& args : commands) {
    std::string shown;
    for (const std::string& a : args) shown += a + " ";
    // The same command writing where it can first: it succeeds, so the failure below is the output's.
    if (args[0] != "delete" && args[0] != "copy" && args[0] != "empty-cache" && args[0] != "repair") {
      const Ended fine = RunWithOutputTo(args, "/dev/null", home);
      EXPECT_EQ(fine.code, 0) << shown << fine.err;
    }
    const Ended full = RunWithOutputTo(args, "/dev/full", home);
    EXPECT_EQ(full.code, 1) << shown << full.err;
    EXPECT_NE(full.err.find(why), std::string::npos) << shown << full.err;
  }
  // The jobs themselves were done: only their report could not be written.
  EXPECT_FALSE(fs::Exists(dir / "doomed"));
  EXPECT_TRUE(fs::Exists(dir / "into/photo"));
  EXPECT_FALSE(fs::Exists(home + "/.cache/thing/a"));
}

TEST(CliOutput, ATerminalNeverGetsAControlCharacterOfAName) {
  TempDir dir;
  const std::string names[] = {"esc\x1b]0;owned\x07",
                               "red\x1b[31mtext",
                               "line\nbreak",
                               "cr\rname",
                               "csi\xc2\x9b"
                               "2J",
                               "stray\xff"
                               "byte",
                               "tab\tname"};
  for (const std::string& name : names) WriteFile(dir / name, "x");
  // Shown escaped on a terminal, on standard output and in messages on standard error alike.
  Ended e = RunOnTerminal({"scan", dir.Path()});
  EXPECT_EQ(e.code, 0) << e.out;
  for (const char* shown : {R"(esc\x1b]0;owned\x07)", R"(red\x1b[31mtext)", R"(line\nbreak)", R"(cr\rname)",
                            R"(csi\u009b2J)", R"(stray\xffbyte)", R"(tab\tname)"})
    EXPECT_NE(e.out.find(shown), std::string::npos) << shown << "\n" << e.out;
  for (const char* raw : {"\x1b", "\x07", "\xc2\x9b", "\xff", "\t", "\r"})
    EXPECT_EQ(e.out.find(raw), std::string::npos) << "raw byte " << static_cast<int>(raw[0] & 0xFF);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"large", dir.Path(), "--min-mb", "0"},
                                               {"large", dir.Path(), "--min-mb", "0", "--table"},
                                               {"types", dir.Path()},
                                               {"repair", dir.Path(), "--dry-run"},
                                               {"scan", dir / "gone\x1b[2J"},
                                               {"delete", dir / "gone\x1b[2J"}}) {
    e = RunOnTerminal(args);
    EXPECT_EQ(e.out.find('\x1b'), std::string::npos) << args[0] << ":\n" << e.out;
    EXPECT_NE(e.out.find(R"(\x1b)"), std::string::npos) << args[0] << ":\n" << e.out;
  }

  // Into a pipe the names go out byte for byte.
  test::CliProcess p = test::StartCli({"scan", dir.Path()});
  const test::CliEnd end = test::WaitForEnd(p);
  for (const std::string& name : names) EXPECT_NE(end.out.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace zelvo
