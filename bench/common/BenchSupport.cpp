/*
 * Helpers shared by the benchmarks: converting durations to seconds, reading CPU time, spawning
 * programs and counting their output lines, making sparse files and scratch folders, and running
 * measures in interleaved rounds before printing best times and ratios. RunCountingLines stores
 * the child's CPU time in g_childCpu, which RunInterleaved reads for external measures. An
 * external measure's run must therefore call RunCountingLines, or it reports a stale figure.
 */
#include "common/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zelvo::bench {
namespace {

// Set only after wait4 succeeds in RunCountingLines; a failed spawn leaves the previous child's
// value in place.
double g_childCpu = 0;

}  // namespace

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Seconds(const struct timeval& tv) {
  // For example, {2, 500000} gives 2.5 seconds.
  return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6;
}

double ProcessCpu() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
}

bool IsDotOrDotDot(const char* name) {
  // name[2] is read only when name[1] is '.', so one-character names stay within bounds; "..x" and
  // ".a" give false.
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

std::vector<char*> SpawnArgv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers point into `args` and are valid only while it lives unchanged.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

long RunCountingLines(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv = SpawnArgv(args);
  pid_t pid;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed, or read() would never see end of file after the child
  // exits.
  close(fds[1]);
  long lines = 0;
  char buf[65536];
  // Counts newline bytes, so a last line without a newline is not counted.
  for (ssize_t r; (r = read(fds[0], buf, sizeof buf)) > 0;) lines += std::count(buf, buf + r, '\n');
  close(fds[0]);
  // Checked after draining the pipe; if the spawn failed, read() returns 0 at once because no
  // write end remains.
  if (rc != 0) return -1;
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  g_childCpu = Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? lines : -1;
}

double LastChildCpu() {
  return g_childCpu;
}

void MakeFile(const std::string& path, off_t size, const std::string& head) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The head is written first; ftruncate runs only when `size` exceeds it, so a 4-byte head with
  // size 0 gives a 4-byte file.
  if (fd < 0 || write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size()) ||
      (size > static_cast<off_t>(head.size()) && ftruncate(fd, size) != 0)) {
    std::perror(path.c_str());
    std::exit(1);
  }
  close(fd);
}

std::string MakeScratchFolder(const std::string& pattern) {
  std::string dir = pattern;
  // mkdtemp rewrites the XXXXXX inside dir's own buffer, so the returned string is the real path.
  if (!mkdtemp(dir.data())) {
    std::perror("mkdtemp");
    return {};
  }
  return dir;
}

void RemoveMadeFolder(const std::string& dir) {
  const std::string command = "rm -rf '" + dir + "'";
  if (std::system(command.c_str()) != 0) std::printf("could not remove %s\n", dir.c_str());
}

void RunOnly(std::vector<Measure>& measures, const std::string& only, int runs, const char* verb) {
  for (Measure& m : measures)
    if (m.name == only)
      for (int r = 0; r < runs; ++r) std::printf("%s %s %ld\n", m.name.c_str(), verb, m.run());
}

void RunInterleaved(std::vector<Measure>& measures, int runs, const char* verb) {
  // Untimed warm-up: fills the cache and records the count that later runs are compared against.
  for (Measure& m : measures) m.found = m.run();
  for (int r = 0; r < runs; ++r) {
    for (Measure& m : measures) {
      const double cpuStart = ProcessCpu();
      const auto start = Clock::now();
      const long found = m.run();
      m.best = std::min(m.best, Seconds(Clock::now() - start));
      // RUSAGE_SELF leaves out children, so external measures take the child's time from wait4
      // instead.
      m.bestCpu = std::min(m.bestCpu, m.external ? g_childCpu : ProcessCpu() - cpuStart);
      if (found != m.found) std::printf("%s %s %ld, then %ld\n", m.name.c_str(), verb, m.found, found);
    }
  }
}

BestTimes PrintBestTimes(const std::vector<Measure>& measures) {
  BestTimes times;
  std::printf("\n%-8s %12s %12s %7s\n", "", "elapsed (s)", "cpu (s)", "files");
  for (const Measure& m : measures) {
    std::printf("%-8s %12.4f %12.4f %7ld\n", m.name.c_str(), m.best, m.bestCpu, m.found);
    times.elapsed[m.name] = m.best;
    times.cpu[m.name] = m.bestCpu;
  }
  return times;
}

bool AllFound(const std::vector<Measure>& measures, long count) {
  bool same = true;
  // An empty list gives true.
  for (const Measure& m : measures) same = same && m.found == count;
  return same;
}

// Keeps a reference, so `times` must outlive the table.
RatioTable::RatioTable(const BestTimes& times, int width) : times_(times), width_(width) {
  std::printf("%-*s %8s %8s\n", width_, "ratio", "elapsed", "cpu");
}

void RatioTable::operator()(const char* label, const char* a, const char* b, const char* goal) const {
  // at() throws std::out_of_range for a name that is not a measure; elapsed 0.5 over 0.4 prints
  // 1.25.
  std::printf("%-*s %8.2f %8.2f   %s\n", width_, label, times_.elapsed.at(a) / times_.elapsed.at(b),
              times_.cpu.at(a) / times_.cpu.at(b), goal);
}

}  // namespace zelvo::bench
