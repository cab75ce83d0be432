// How fast the large-file walk is, against what the file system allows and against peer tools.
//
//   bench_finder [--runs R] [--dir PATH] [--keep]
//
// Makes a tree of 200,000 files in about 20,000 folders (the files are sparse and small, with a
// few sparse files of several GiB) unless --dir names an existing one, then times, best of R
// runs each, interleaved, with the tree in the cache and a threshold of 1024 MB:
//   floor    readdir() of every folder and one fstatat() per non-folder entry (folders are known
//            from the entry type), nothing else
//   core     FindMaxFiles with events that do nothing
//   window   the Start button of the window: the walk with its time-budget pumping and gauge,
//            then the rows
//   find     find DIR -size +1073741823c        (files of at least 1024 MiB: the same answer set)
//   fdfind   fdfind -u -S +1gi . DIR   (at least 1 GiB; fd's "+1g" means 10^9 bytes)
// checks that every one finds the same number of files, and prints the ratios, both of the
// elapsed times and of the CPU times (user + system; the tools' own, from wait4). On a shared,
// loaded machine the CPU times are the steadier of the two.
//   --only NAME runs one of them alone, R times (for strace or perf).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "common/BenchSupport.h"
#include "finder/FindMaxFiles.h"
#include "support/FakeServices.h"

namespace zelvo {
namespace {

using bench::Clock;
using bench::MakeFile;
using bench::Measure;
using bench::Seconds;
constexpr int32_t kThresholdMB = 1024;
constexpr off_t kGiB = 1LL << 30;

void MakeDir(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// 20 x 10 x 100 leaf folders of 10 files each, and the folders above them: 20,220 folders,
// 200,000 files. A few sparse big files: four of at least 1 GiB, two below it.
void MakeTree(const std::string& root) {
  long n = 0;
  for (int a = 0; a < 20; ++a) {
    const std::string da = root + "/top" + std::to_string(a);
    MakeDir(da);
    for (int b = 0; b < 10; ++b) {
      const std::string db = da + "/mid" + std::to_string(b);
      MakeDir(db);
      for (int c = 0; c < 100; ++c) {
        const std::string dc = db + "/leaf" + std::to_string(c);
        MakeDir(dc);
        for (int f = 0; f < 10; ++f, ++n) {
          static const char* const kExt[] = {".txt", ".jpg", ".dat", ".log", ""};
          MakeFile(dc + "/file" + std::to_string(f) + kExt[n % 5], static_cast<off_t>((n * 7919) % 50000));
        }
      }
    }
  }
  MakeFile(root + "/top3/mid4/leaf5/movie.mkv", 5 * kGiB);
  MakeFile(root + "/top7/disk.img", 2 * kGiB);
  MakeFile(root + "/top11/mid2/leaf99/exact.iso", kGiB);  // exactly 1024 MiB: listed
  MakeFile(root + "/top19/mid9/backup.tar", 3 * kGiB);
  MakeFile(root + "/top0/mid0/leaf0/almost.bin", kGiB - 1);    // one byte short
  MakeFile(root + "/top5/mid5/leaf5/small.iso", 900LL << 20);  // below either tool's limit
}

// The floor: every folder read once, one stat per entry that is not a folder.
long FloorWalk(const std::string& dir, off_t minBytes) {
  DIR* d = opendir(dir.c_str());
  if (!d) return 0;
  long found = 0;
  struct stat st;
  while (struct dirent* e = readdir(d)) {
    const char* name = e->d_name;
    if (bench::IsDotOrDotDot(name)) continue;
    bool isDir = e->d_type == DT_DIR;
    if (!isDir) {
      if (fstatat(dirfd(d), name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(st.st_mode))
        isDir = true;
      else if (st.st_size >= minBytes)
        ++found;
    }
    if (isDir) found += FloorWalk(dir + "/" + name, minBytes);
  }
  closedir(d);
  return found;
}

int Main(int argc, char** argv) {
  int runs = 5;
  std::string dir;
  bool keep = false;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
      only = argv[++i];
    else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
      runs = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc)
      dir = argv[++i];
    else if (!std::strcmp(argv[i], "--keep"))
      keep = true;
  }
  const bool made = dir.empty();
  if (made) {
    dir = bench::MakeScratchFolder("/tmp/zelvo-bench-finder-XXXXXX");
    if (dir.empty()) return 1;
    const auto start = Clock::now();
    MakeTree(dir);
    std::printf("made %s in %.1f s\n", dir.c_str(), Seconds(Clock::now() - start));
  }

  test::FakeWorld world;
  TFormMain form(world.services());
  form.show();
  form.PageControl1->setCurrentWidget(form.spSkinTabSheet1);
  QApplication::processEvents();

  const std::string findSize = "+" + std::to_string(int64_t{kThresholdMB} * 1048576 - 1) + "c";
  std::vector<Measure> measures = {
      {"floor", [&] { return FloorWalk(dir, off_t{kThresholdMB} * 1048576); }},
      {"core",
       [&] {
         NoFindMaxFilesEvents none;
         return static_cast<long>(FindMaxFiles(dir, kAnyExtension, kThresholdMB, none).size());
       }},
      {"window",
       [&] {
         form.EditFilePath->setText(QString::fromStdString(dir));
         form.edtMaxMB->setText(QString::number(kThresholdMB));
         form.BtnFindMaxFile->click();
         return static_cast<long>(form.MaxFilelistRows->rowCount());
       }},
      {"find",
       [&] {
         return bench::RunCountingLines({"find", dir, "-size", findSize});
       },
       true},
      {"fdfind",
       [&] {
         return bench::RunCountingLines({"fdfind", "-u", "-S", "+1gi", ".", dir});
       },
       true},
  };
  if (!only.empty()) {
    bench::RunOnly(measures, only, runs, "found");
    return 0;
  }
  bench::RunInterleaved(measures, runs, "found");
  const bench::BestTimes times = bench::PrintBestTimes(measures);
  const bool same = bench::AllFound(measures, measures[1].found);
  std::printf("\nsame answer set size everywhere: %s\n", same ? "yes" : "NO");
  const bench::RatioTable ratio(times, 15);
  ratio("core / find", "core", "find", "(goal <= 0.85)");
  ratio("core / floor", "core", "floor", "(goal <= 1.10)");
  ratio("window / core", "window", "core", "(goal <= 1.10)");
  ratio("floor / find", "floor", "find", "");
  ratio("core / fdfind", "core", "fdfind", "(fdfind runs on every core)");

  if (made && !keep) bench::RemoveMadeFolder(dir);
  return same ? 0 : 1;
}

}  // namespace
}  // namespace zelvo

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  return zelvo::Main(argc, argv);
}
