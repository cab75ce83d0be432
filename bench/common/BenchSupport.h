#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/time.h>
#include <sys/types.h>

namespace zelvo::bench {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d);
double Seconds(const struct timeval& tv);

// CPU time of this process so far (user + system).
double ProcessCpu();

// True for the entries "." and ".." of a folder listing.
bool IsDotOrDotDot(const char* name);

// The argument vector for posix_spawn: pointers into `args`, ended by a null pointer.
std::vector<char*> SpawnArgv(const std::vector<std::string>& args);

// Runs a program with its output in a pipe; returns the number of output lines, or -1 when the
// program cannot start or does not exit with 0. LastChildCpu() then gives its CPU time.
long RunCountingLines(const std::vector<std::string>& args);

// CPU time (user + system, from wait4) of the last program that RunCountingLines() started.
double LastChildCpu();

// Makes the file `path` (exits the benchmark when it cannot): `head` written out, then the file
// extended to `size` bytes without writing (sparse) when that is longer.
void MakeFile(const std::string& path, off_t size, const std::string& head = {});

// Makes a fresh folder from a mkdtemp pattern (ending in XXXXXX); "" after an error message.
std::string MakeScratchFolder(const std::string& pattern);

// Removes a folder that the benchmark made, with all it holds.
void RemoveMadeFolder(const std::string& dir);

// One way of doing the work, timed best of R runs.
struct Measure {
  std::string name;
  std::function<long()> run;  // returns the number of files it found or typed
  bool external = false;      // a program of its own: its CPU time comes from wait4
  double best = 1e30;
  double bestCpu = 1e30;
  long found = -1;
};

// --only NAME: runs that one alone, `runs` times, printing "<name> <verb> <count>" each time.
void RunOnly(std::vector<Measure>& measures, const std::string& only, int runs, const char* verb);

// One warm-up pass brings the data into the cache and sets every `found`; then the runs,
// interleaved, each measure keeping its best elapsed and CPU time. A count that changes between
// runs is printed.
void RunInterleaved(std::vector<Measure>& measures, int runs, const char* verb);

// The best times by measure name.
struct BestTimes {
  std::map<std::string, double> elapsed;
  std::map<std::string, double> cpu;
};

// Prints the table of best elapsed and CPU times and counts.
BestTimes PrintBestTimes(const std::vector<Measure>& measures);

// True when every measure found `count` files.
bool AllFound(const std::vector<Measure>& measures, long count);

// The ratio table: the header when made, then one row per call, the ratio a / b of the elapsed
// and of the CPU times with its goal, labels `width` wide.
class RatioTable {
 public:
  RatioTable(const BestTimes& times, int width);
  void operator()(const char* label, const char* a, const char* b, const char* goal) const;

 private:
  const BestTimes& times_;
  int width_;
};

}  // namespace zelvo::bench
