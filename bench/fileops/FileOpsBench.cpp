// How fast paste and delete are against the peer tools.
//
//   bench_fileops [--files N] [--folders F] [--big-files B] [--big-mib M] [--runs R] [--dir PATH]
//
// In a scratch folder under PATH (the system's temporary folder by default) it makes
//   small  N small files (20,000 by default, 1 to 8 KiB) spread over F folders (2,000)
//   big    B files of M MiB each (3 of 1,024 by default), real data, no holes
// and times, best of R runs each (3 by default), with the sources in the cache, the disk flushed
// and given two seconds to settle before every run, the two sides taking turns at going first:
//   paste small   PasteFolder of `small` into an empty folder   vs  cp -a small <empty folder>
//   paste big     PasteFolder of `big` into an empty folder     vs  cp -a big <empty folder>
//   delete small  DeleteFolderTree of a copy of `small`         vs  rm -rf of a copy of `small`
// and prints each pair with the ratio ours / theirs (below 1.0 is faster than the peer tool).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/BenchSupport.h"
#include "fileops/FolderCopy.h"
#include "fileops/FolderDelete.h"
#include "platform/Fs.h"

extern char** environ;

namespace zelvo {
namespace {

using bench::Clock;
using bench::Seconds;

// Runs a command without a shell and waits for it; exits the benchmark when it fails.
void Run(const std::vector<std::string>& args) {
  std::vector<char*> argv = bench::SpawnArgv(args);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(1);
  }
}

void WriteData(const std::string& path, std::size_t size, unsigned seed) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  static std::vector<char> block(1 << 20);
  uint32_t x = seed * 2654435761u + 1;
  for (char& c : block) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  std::size_t left = size;
  while (left > 0) {
    const std::size_t n = std::min(left, block.size());
    if (write(fd, block.data(), n) != static_cast<ssize_t>(n)) {
      std::perror(path.c_str());
      std::exit(1);
    }
    block[left % block.size()] ^= 0x5a;  // no two blocks alike
    left -= n;
  }
  close(fd);
}

// `files` small files over `folders` folders: ten top folders, the rest spread below them.
void MakeSmallTree(const std::string& root, long files, long folders) {
  std::vector<std::string> dirs;
  mkdir(root.c_str(), 0755);
  for (long d = 0; d < folders; ++d) {
    std::string dir = d < 10 ? root + "/top" + std::to_string(d)
                             : dirs[static_cast<std::size_t>(d % 10)] + "/sub" + std::to_string(d);
    if (mkdir(dir.c_str(), 0755) != 0) {
      std::perror(dir.c_str());
      std::exit(1);
    }
    dirs.push_back(dir);
  }
  for (long f = 0; f < files; ++f) {
    const std::string& dir = dirs[static_cast<std::size_t>(f % folders)];
    WriteData(dir + "/file" + std::to_string(f) + ".dat", static_cast<std::size_t>(1024 + (f * 7919) % 7168),
              static_cast<unsigned>(f));
  }
}

struct Pair {
  const char* name;
  const char* peer;
  double ours = 1e30;
  double theirs = 1e30;
};

double Time(const std::function<void()>& f) {
  const auto start = Clock::now();
  f();
  return Seconds(Clock::now() - start);
}

}  // namespace
}  // namespace zelvo

int main(int argc, char** argv) {
  using namespace zelvo;
  long files = 20000, folders = 2000, bigFiles = 3, bigMib = 1024;
  int runs = 3;
  std::string base = "/tmp";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    const char* val = argv[i + 1];
    if (opt == "--files")
      files = std::atol(val);
    else if (opt == "--folders")
      folders = std::atol(val);
    else if (opt == "--big-files")
      bigFiles = std::atol(val);
    else if (opt == "--big-mib")
      bigMib = std::atol(val);
    else if (opt == "--runs")
      runs = std::atoi(val);
    else if (opt == "--dir")
      base = val;
    else {
      std::fprintf(stderr, "unknown option %s\n", opt.c_str());
      return 2;
    }
  }
  const std::string scratch = bench::MakeScratchFolder(base + "/zelvo-bench-fileops-XXXXXX");
  if (scratch.empty()) return 1;
  const std::string small = scratch + "/small";
  const std::string big = scratch + "/big";
  const std::string out = scratch + "/out";
  std::printf("making %ld small files in %ld folders and %ld files of %ld MiB in %s\n", files, folders,
              bigFiles, bigMib, scratch.c_str());
  std::fflush(stdout);
  MakeSmallTree(small, files, folders);
  mkdir(big.c_str(), 0755);
  for (long i = 0; i < bigFiles; ++i)
    WriteData(big + "/large" + std::to_string(i) + ".bin", static_cast<std::size_t>(bigMib) << 20,
              static_cast<unsigned>(i + 77));
  Run({"sync"});

  // Every timed step starts from the same state: nothing left to write back, and a moment for
  // the disk to finish what the clean-up before it set off (freeing gigabytes on a file system
  // mounted with discard keeps the device busy well after the call returns).
  auto settle = [] {
    Run({"sync"});
    sleep(2);
  };
  auto fresh = [&] {
    Run({"rm", "-rf", out});
    mkdir(out.c_str(), 0755);
    settle();
  };
  // A copy of `small` to delete, in a fresh output folder.
  auto freshVictim = [&] {
    fresh();
    Run({"cp", "-a", small, out + "/victim"});
    settle();
  };
  Pair pasteSmall{"paste small", "cp -a"}, pasteBig{"paste big", "cp -a"},
      deleteSmall{"delete small", "rm -rf"};
  // The two sides take turns at going first, so that neither always meets the disk right after
  // the other's clean-up.
  for (int r = 0; r < runs; ++r) {
    const bool oursFirst = r % 2 == 0;
    auto inTurn = [oursFirst](const auto& ours, const auto& theirs) {
      if (oursFirst) {
        ours();
        theirs();
      } else {
        theirs();
        ours();
      }
    };
    for (auto [pair, source] : {std::pair{&pasteSmall, small}, std::pair{&pasteBig, big}}) {
      auto ours = [&, pair = pair, source = source] {
        fresh();
        pair->ours = std::min(pair->ours, Time([&] {
                                const FolderPasteResult r = PasteFolder(source, out + "/");
                                if (r.status != FolderPasteStatus::Pasted || r.report.failedFiles ||
                                    r.report.failedFolders || r.report.unreadableFolders ||
                                    !r.report.skippedLinks.empty()) {
                                  std::fprintf(stderr, "paste failed\n");
                                  std::exit(1);
                                }
                              }));
      };
      auto theirs = [&, pair = pair, source = source] {
        fresh();
        pair->theirs = std::min(pair->theirs, Time([&] { Run({"cp", "-a", source, out + "/"}); }));
      };
      inTurn(ours, theirs);
    }
    auto ours = [&] {
      freshVictim();
      deleteSmall.ours = std::min(deleteSmall.ours, Time([&] {
                                    if (!DeleteFolderTree(out + "/victim")) {
                                      std::fprintf(stderr, "delete failed\n");
                                      std::exit(1);
                                    }
                                  }));
    };
    auto theirs = [&] {
      freshVictim();
      deleteSmall.theirs = std::min(deleteSmall.theirs, Time([&] { Run({"rm", "-rf", out + "/victim"}); }));
    };
    inTurn(ours, theirs);
  }
  std::printf("%-13s %10s %10s %8s   (best of %d runs)\n", "", "zelvo", "peer", "ratio", runs);
  for (const Pair& p : {pasteSmall, pasteBig, deleteSmall})
    std::printf("%-13s %9.3fs %9.3fs %7.2fx   vs %s\n", p.name, p.ours, p.theirs, p.ours / p.theirs, p.peer);
  Run({"rm", "-rf", scratch});
  return 0;
}
