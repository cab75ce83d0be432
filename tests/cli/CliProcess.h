#pragma once

// The real zelvo-cli program run as a child process, for what only a process shows (signals).
// POSIX only.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace zelvo::test {

struct CliProcess {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
};

// In a forked child: becomes zelvo-cli with `args` (exit code 127 when it cannot).
[[noreturn]] inline void ExecCli(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(ZELVO_CLI_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// Starts zelvo-cli with `args`, its standard output and error going to pipes.
inline CliProcess StartCli(const std::vector<std::string>& args) {
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  CliProcess p;
  p.pid = fork();
  if (p.pid == 0) {
    // The child starts without this process's handlers, so that the handlers seen in /proc are
    // the program's own.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    ExecCli(args);
  }
  close(out[1]);
  close(err[1]);
  p.out = out[0];
  p.err = err[0];
  return p;
}

// True once the process runs the program (not the forked copy of this test, which carries this
// test's own handlers until it execs) and has its handler for `signal` in place (SigCgt in
// /proc/PID/status).
inline bool CatchesSignal(pid_t pid, int signal) {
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
      return (std::stoull(line.substr(7), nullptr, 16) & (1ull << (signal - 1))) != 0;
  }
  return false;
}

// True while the process holds a file open inside `folder` (one of its /proc/PID/fd links names
// a place there, an unnamed file being written included): the copy into it has begun.
inline bool WritesInto(pid_t pid, const std::string& folder) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = opendir(fds.c_str());
  if (!dir) return false;
  bool found = false;
  while (const dirent* e = readdir(dir)) {
    char target[4096];
    const ssize_t n = readlink((fds + "/" + e->d_name).c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    target[n] = '\0';
    const std::string place(target);
    if (place.size() > folder.size() && place.compare(0, folder.size() + 1, folder + "/") == 0) found = true;
  }
  closedir(dir);
  return found;
}

// Waits (at most 20 seconds) until `ready` holds.
template <typename Ready>
bool WaitFor(Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

inline std::string ReadAll(int fd) {
  std::string s;
  char buf[65536];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return s;
}

// How the process ended, and all it wrote.
struct CliEnd {
  int status = 0;  // as waitpid gives it
  std::string out;
  std::string err;
};

inline CliEnd WaitForEnd(CliProcess& p) {
  CliEnd end;
  std::thread reader([&] { end.out = ReadAll(p.out); });
  end.err = ReadAll(p.err);
  reader.join();
  EXPECT_EQ(waitpid(p.pid, &end.status, 0), p.pid);
  return end;
}

// Makes `folders` folders d0, d1, ... in `parent`, each with `files` empty files, so that a walk or
// delete of them takes a while; gives back the folders' paths.
inline std::vector<std::string> MakeManyEntries(const std::string& parent, int folders, int files) {
  std::vector<std::string> paths;
  for (int d = 0; d < folders; ++d) {
    const std::string folder = parent + "/d" + std::to_string(d);
    EXPECT_EQ(mkdir(folder.c_str(), 0755), 0) << folder;
    for (int f = 0; f < files; ++f) {
      const int fd = open((folder + "/f" + std::to_string(f)).c_str(), O_CREAT | O_WRONLY, 0644);
      EXPECT_GE(fd, 0);
      close(fd);
    }
    paths.push_back(folder);
  }
  return paths;
}

}  // namespace zelvo::test
