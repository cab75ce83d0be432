// How fast a big folder is listed, against what the file system allows and against peer tools.
//
//   bench_folder_listing [--files N] [--runs R] [--dir PATH] [--keep]
//
// Makes a folder of N files (100,000 by default; sizes vary, the files are sparse) unless --dir
// names an existing one, then times, best of R runs each, with the folder in the cache:
//   floor    one readdir() pass with one fstatat() per entry, nothing else
//   scan     ScanFolder: the scan lines of the folder
//   listing  selecting the folder's drive node in the window: scan, rows and one model reset
//   find     find DIR -maxdepth 1 -printf '%s %T@ %y %f\n'
//   ls       ls -lAU DIR
// and prints each time with its ratio to the floor. Every file has a time of its own.
#include <QApplication>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "browser/ScanFolder.h"
#include "common/BenchSupport.h"
#include "support/FakeServices.h"

extern char** environ;

namespace zelvo {
namespace {

using bench::Clock;
using bench::Seconds;

void MakeFolder(const std::string& dir, long files) {
  for (long i = 0; i < files; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/file_%06ld.%s", dir.c_str(), i, i % 3 == 0 ? "txt" : "dat");
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      std::perror(name);
      std::exit(1);
    }
    // Sizes from a few bytes to a few gigabytes, so that the size fields vary in length.
    if (ftruncate(fd, static_cast<off_t>((i * 7919) % 100000) << (i % 16)) != 0) std::perror("ftruncate");
    // A time of its own for every file, a minute and a second apart, so that no two entries
    // share their time text.
    struct timespec times[2];
    times[0].tv_sec = 1300000000 + i * 61;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    futimens(fd, times);
    close(fd);
  }
}

// The floor: the directory reads and one stat per entry, relative to the open folder.
long FloorLoop(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return -1;
  long n = 0;
  struct stat st;
  while (struct dirent* e = readdir(d)) {
    if (bench::IsDotOrDotDot(e->d_name)) continue;
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) ++n;
  }
  closedir(d);
  return n;
}

// Removes the benchmark's folder and its files.
void RemoveFolder(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (struct dirent* e = readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      unlinkat(dirfd(d), e->d_name, 0);
  closedir(d);
  rmdir(dir.c_str());
}

// What one run took: the time on the clock, and the processor time (user and system) of the
// thread that did the work, or of the child process. The processor time hardly depends on what
// else runs on the machine, so on a shared machine its ratios are the ones to trust.
struct Timing {
  double wall = 0;
  double cpu = 0;
};

double ThreadCpuSeconds() {
  struct timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

Timing Measure(const std::function<void()>& f) {
  const double cpu = ThreadCpuSeconds();
  const auto start = Clock::now();
  f();
  return {Seconds(Clock::now() - start), ThreadCpuSeconds() - cpu};
}

// Runs a command with its output thrown away and waits for it.
Timing RunQuiet(const std::vector<std::string>& args) {
  std::vector<char*> argv = bench::SpawnArgv(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  const auto start = Clock::now();
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  const double wall = Seconds(Clock::now() - start);
  return {wall, Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
}

int Run(int argc, char** argv) {
  long files = 100000;
  int runs = 11;
  std::string dir;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--files" && i + 1 < argc)
      files = std::atol(argv[++i]);
    else if (a == "--runs" && i + 1 < argc)
      runs = std::atoi(argv[++i]);
    else if (a == "--dir" && i + 1 < argc)
      dir = argv[++i];
    else if (a == "--keep")
      keep = true;
  }

  bool made = false;
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    dir = bench::MakeScratchFolder(std::string(tmp && *tmp ? tmp : "/tmp") + "/zelvo-bench-XXXXXX");
    if (dir.empty()) return 1;
    made = true;
    const auto start = Clock::now();
    MakeFolder(dir, files);
    std::printf("made %ld files in %s (%.1f s)\n", files, dir.c_str(), Seconds(Clock::now() - start));
  }
  const std::string slash = dir + '/';

  // The window, with the folder as its only drive.
  test::FakeWorld world;
  world.volumes.drives = {{dir, true, DriveType::Fixed}};
  TFormMain form(world.services());
  QTreeWidget* tree = form.TreeView1;
  QTreeWidgetItem* computer = tree->topLevelItem(0);

  const long entries = FloorLoop(dir);  // also brings the folder into the cache
  std::string scan = ScanFolder(slash);
  std::printf("%ld entries, %zu bytes of scan lines\n", entries, scan.size());

  // The methods take turns, round after round, and each keeps its best time: a load that
  // comes and goes on the machine then touches them all alike.
  struct Method {
    const char* name;
    std::function<Timing()> run;
    Timing best{1e30, 1e30};
  };
  int rows = 0;
  std::vector<Method> methods = {
      {"floor (readdir + fstatat)", [&] { return Measure([&] { FloorLoop(dir); }); }},
      {"ScanFolder",
       [&] {
         std::string().swap(scan);  // the last result is freed before the clock starts
         return Measure([&] { scan = ScanFolder(slash); });
       }},
      {"full listing (scan, rows, reset)",
       [&] {
         // Selecting the drive node lists the folder. Before it the drive list is shown, so that
         // the drive node is made anew, as when a user comes from the computer node.
         tree->setCurrentItem(computer);
         QTreeWidgetItem* drive = computer->child(0);
         const Timing t = Measure([&] { tree->setCurrentItem(drive); });
         rows = form.ListView1Rows->rowCount();
         return t;
       }},
      {"find -maxdepth 1 -printf",
       [&] {
         return RunQuiet({"find", dir, "-maxdepth", "1", "-printf", "%s %T@ %y %f\n"});
       }},
      {"ls -lAU",
       [&] {
         return RunQuiet({"ls", "-lAU", dir});
       }},
  };
  for (int round = 0; round < runs; ++round) {
    for (Method& m : methods) {
      const Timing t = m.run();
      m.best.wall = std::min(m.best.wall, t.wall);
      m.best.cpu = std::min(m.best.cpu, t.cpu);
    }
  }

  std::printf("listing shows %d rows; best of %d runs (wall clock, and processor time):\n", rows, runs);
  const Timing floor = methods[0].best;
  const double perEntry = 1e6 / static_cast<double>(std::max(entries, 1L));
  for (const Method& m : methods)
    std::printf(
        "  %-34s wall %7.1f ms %5.2f us/entry %5.2fx floor | cpu %7.1f ms %5.2f us/entry %5.2fx floor\n",
        m.name, m.best.wall * 1e3, m.best.wall * perEntry, m.best.wall / floor.wall, m.best.cpu * 1e3,
        m.best.cpu * perEntry, m.best.cpu / floor.cpu);

  if (made) {
    if (keep)
      std::printf("kept %s\n", dir.c_str());
    else
      RemoveFolder(dir);
  }
  return rows == entries ? 0 : 1;
}

}  // namespace
}  // namespace zelvo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return zelvo::Run(argc, argv);
}
