// How fast a folder is typed by content, against a bare read of every file's head and against
// file(1).
//
//   bench_pictures [--files N] [--runs R] [--dir PATH] [--keep] [--only NAME]
//
// Makes a folder of N files (10,000 by default: pictures, programs, text and short files with
// mixed signatures, and a few sparse files of several GiB) unless --dir names an existing one,
// then times, best of R runs each, interleaved, with the folder in the cache:
//   bare      readdir() and, for every entry that is not a folder, open + read 32 bytes + close
//   scan      ScanFolder alone: the scan lines that the analysis starts from
//   analyse   AnalysePictureFolder: the folder scan and the type of every file (extended table)
//   classic   the same with the classic table of ten signatures
//   window    the "开始分析" button of the window: the analysis, then the rows
//   file      file --mime-type -- every file of the folder
// and prints the elapsed and CPU times (user + system; file's own from wait4) with the ratios.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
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
#include "browser/ScanFolder.h"
#include "browser/ScanLine.h"
#include "common/BenchSupport.h"
#include "pictures/PictureScan.h"
#include "support/FakeServices.h"

namespace zelvo {
namespace {

using bench::Measure;

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// Files with the heads of every kind the detection knows and some it does not; most are small
// (their content is written out), every 500th is a sparse file of 2 to 6 GiB.
void MakeFolder(const std::string& dir, long files) {
  const std::string filler(600, 'z');
  const std::vector<std::string> heads = {
      Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}) + "JFIF" + filler,
      Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}) + filler,
      "GIF89a" + filler,
      "BM" + Bytes({0x36, 0x00, 0x0C, 0x00}) + filler,
      Bytes({0x4D, 0x5A, 0x90, 0x00, 0x03, 0x00}) + filler,
      Bytes({0x4D, 0x5A, 0x50, 0x00, 0x02, 0x00}) + filler,
      "II*" + Bytes({0x00}) + filler,
      "8BPS" + filler,
      "CWS" + filler,
      "plain text, nothing to see here\n" + filler,
      "RIFF" + Bytes({0x1A, 0x20, 0, 0}) + "WEBPVP8 " + filler,
      Bytes({0, 0, 0, 0x1C}) + "ftypheic" + Bytes({0, 0, 0, 0}) + "mif1heicmiaf" + filler,
      Bytes({0, 0, 0, 0x1C}) + "ftypavif" + Bytes({0, 0, 0, 0}) + "avifmif1miaf" + filler,
      Bytes({0xFF, 0x0A, 0xFA, 0x7F}) + filler,
      Bytes({0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0x68, 4, 0, 0, 0x16, 0, 0, 0}) + filler,
      "MM" + Bytes({0, 0x2A, 0, 0, 0, 8}) + filler,
      "8BPS" + Bytes({0, 2, 0, 0, 0, 0, 0, 0, 0, 3}) + filler,
      "DDS " + Bytes({0x7C, 0, 0, 0, 7, 0x10}) + filler,
      "qoif" + Bytes({0, 0, 1, 0, 0, 0, 1, 0, 4, 0}) + filler,
      "RIFF" + Bytes({0x24, 0, 0, 0}) + "WAVEfmt " + filler,
      Bytes({0, 0, 0, 0x18}) + "ftypmp42" + Bytes({0, 0, 0, 0}) + "mp42isom" + filler,
      "x",
      "",
  };
  for (long i = 0; i < files; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/img_%06ld%s", dir.c_str(), i, i % 4 == 0 ? ".dat" : "");
    const std::string& head = heads[static_cast<std::size_t>(i) % heads.size()];
    const off_t size = i % 500 == 7 ? (2LL + i % 5) << 30 : 0;
    bench::MakeFile(name, size, head.empty() && size ? "\x89PNG" : head);
  }
}

// The floor: every entry's first 32 bytes, as many as the extended detection reads.
long BareLoop(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return -1;
  long n = 0;
  unsigned char head[32];
  while (struct dirent* e = readdir(d)) {
    if (e->d_type == DT_DIR) continue;
    const int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    if (read(fd, head, sizeof head) >= 0) ++n;
    close(fd);
  }
  closedir(d);
  return n;
}

int Main(int argc, char** argv) {
  int runs = 5;
  long files = 10000;
  std::string dir, only;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
      runs = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--files") && i + 1 < argc)
      files = std::atol(argv[++i]);
    else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc)
      dir = argv[++i];
    else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
      only = argv[++i];
    else if (!std::strcmp(argv[i], "--keep"))
      keep = true;
  }
  const bool made = dir.empty();
  if (made) {
    dir = bench::MakeScratchFolder("/tmp/zelvo-bench-pictures-XXXXXX");
    if (dir.empty()) return 1;
    MakeFolder(dir, files);
    std::printf("made %s with %ld files\n", dir.c_str(), files);
  }
  std::vector<std::string> fileArgs = {"file", "--mime-type", "--"};
  {
    DIR* d = opendir(dir.c_str());
    while (struct dirent* e = d ? readdir(d) : nullptr)
      if (e->d_type != DT_DIR) fileArgs.push_back(dir + "/" + e->d_name);
    if (d) closedir(d);
  }

  test::FakeWorld world;
  TFormMain form(world.services());
  form.show();
  form.PageControl1->setCurrentWidget(form.spSkinTabSheet2);
  QApplication::processEvents();
  const std::string folder = dir + "/";

  std::vector<Measure> measures = {
      {"bare", [&] { return BareLoop(dir); }},
      {"scan",
       [&] {
         long lines = 0;
         ForEachLine(ScanFolder(folder), [&lines](std::string_view) { ++lines; });
         return lines;
       }},
      {"analyse",
       [&] {
         long typed = 0;
         for (const PictureRow& row : AnalysePictureFolder(folder).rows) typed += row.folder ? 0 : 1;
         return typed;
       }},
      {"classic",
       [&] {
         long typed = 0;
         for (const PictureRow& row : AnalysePictureFolder(folder, {}, PicDetection::Classic).rows)
           typed += row.folder ? 0 : 1;
         return typed;
       }},
      {"window",
       [&] {
         form.PicDirectorPath->setText(QString::fromStdString(folder));
         form.btnFindPicType->click();
         return static_cast<long>(form.PicFileListViewRows->rowCount());
       }},
      {"file", [&] { return bench::RunCountingLines(fileArgs); }, true},
  };
  if (!only.empty()) {
    bench::RunOnly(measures, only, runs, "typed");
    return 0;
  }
  bench::RunInterleaved(measures, runs, "typed");
  const bench::BestTimes times = bench::PrintBestTimes(measures);
  const bool same = bench::AllFound(measures, measures[0].found);
  std::printf("\nsame number of files everywhere: %s\n", same ? "yes" : "NO");
  const bench::RatioTable ratio(times, 17);
  ratio("file / analyse", "file", "analyse", "(goal >= 30)");
  ratio("analyse / bare", "analyse", "bare", "(goal <= 1.5)");
  ratio("window / analyse", "window", "analyse", "");
  ratio("classic / bare", "classic", "bare", "");
  ratio("file / bare", "file", "bare", "");
  ratio("scan / bare", "scan", "bare", "(the scan's share of the analysis)");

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
