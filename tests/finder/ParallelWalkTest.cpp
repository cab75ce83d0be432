// The read walk with several folders read at once: the large-file search and the folder tally
// give exactly what the one-folder-after-another walk gives, event for event, whatever the number
// of threads, on trees with links, odd names, unreadable folders, mounts and great depth; and
// exclusions and --one-file-system leave out what they name without opening it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cache/FolderTally.h"
#include "common/ParallelWalk.h"
#include "finder/FindMaxFiles.h"
#include "support/HostLinks.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zelvo {
namespace {

using test::MakeDirs;
using test::MakeSparseFile;
using test::TempDir;
using test::WriteFile;

constexpr uint64_t kMiB = 1048576;

// Writes down every event of a walk, in order.
class Trace final : public FindMaxFilesEvents {
 public:
  void FolderOpened(const std::string& folder) override { text += "open " + folder + "\n"; }
  void EntrySeen() override { text += "."; }
  void FileCounted(int count) override { text += "count " + std::to_string(count) + "\n"; }
  bool ShouldStop() override {
    text += "?";
    return stopAfter > 0 && ++asked >= stopAfter;
  }
  void Found(const std::string& line) override { text += "found " + line + "\n"; }
  void FolderUnreadable(const std::string& folder, int error) override {
    text += "unreadable " + folder + " " + std::to_string(error) + "\n";
  }
  std::string text;
  int stopAfter = 0;
  int asked = 0;
};

// The large-file walk as it was before folders were read ahead: one folder after another,
// recursing into each sub-folder where it stands. The oracle the read walk is held to.
class SequentialWalk {
 public:
  SequentialWalk(int32_t thresholdMB, FindMaxFilesEvents& events)
      : threshold_(thresholdMB), events_(events) {}

  void Run(const std::string& folder) {
    path_ = folder;
    fs::WalkFolder top;
    if (!top.Open(path_)) {
      events_.FolderUnreadable(path_, top.ErrorCode());
      return;
    }
    fs::FileId id;
    if (top.Id(id)) seen_.insert(Key(id));
    Folder(top, 1);
  }

 private:
  static std::string Key(const fs::FileId& id) {
    return std::to_string(id.volume) + ":" + std::to_string(id.index);
  }

  bool Folder(fs::WalkFolder& dir, int depth) {
    events_.FolderOpened(path_);
    int counted = 0;
    int statError = 0;
    fs::EntryInfo info;
    while (dir.Next()) {
      events_.EntrySeen();
      const std::string name = dir.Name();
      if (dir.Kind() == fs::EntryType::Directory) {
        if (!SubFolder(dir, name, depth)) return false;
      } else if (!dir.StatEntry(name, info, false)) {
        if (const int error = fs::LastError(); error != fs::kErrorNotFound && statError == 0)
          statError = error;
      } else if (info.IsLink()) {
        if (!info.IsDirectory()) File(name, info, counted);
      } else if (info.IsDirectory()) {
        if (!SubFolder(dir, name, depth)) return false;
      } else {
        File(name, info, counted);
      }
      if (lost_) {
        lost_ = false;
        events_.FolderUnreadable(path_, dir.ErrorCode());
        return !events_.ShouldStop();
      }
      if (events_.ShouldStop()) return false;
    }
    if (const int error = dir.ErrorCode() != 0 ? dir.ErrorCode() : statError; error != 0)
      events_.FolderUnreadable(path_, error);
    return true;
  }

  bool SubFolder(fs::WalkFolder& dir, const std::string& name, int depth) {
    fs::WalkFolder sub;
    if (!sub.OpenChild(dir, name)) {
      events_.FolderUnreadable(path_ + name + kPathSep, sub.ErrorCode());
      return true;
    }
    fs::FileId id;
    if (sub.Id(id) && !seen_.insert(Key(id)).second) return true;
    const std::size_t length = path_.size();
    path_ += name;
    path_ += kPathSep;
    const bool held = depth < fs::kWalkHeldLevels;
    if (!held) dir.Suspend();
    const bool goOn = Folder(sub, depth + 1);
    if (!held && !dir.Resume(sub)) lost_ = true;
    path_.resize(length);
    return goOn;
  }

  void File(const std::string& name, const fs::EntryInfo& info, int& counted) {
    if (static_cast<double>(info.size) / 1024.0 / 1024.0 >= threshold_) {
      EntryRecord found;
      found.name = path_ + name;
      found.bytes = info.size;
      found.mtime = info.mtime;
      found.link = info.IsLink();
      events_.FoundFile(found);
    }
    events_.FileCounted(++counted);
  }

  const double threshold_;
  FindMaxFilesEvents& events_;
  std::string path_;
  std::set<std::string> seen_;
  bool lost_ = false;
};

std::string SequentialTrace(const std::string& folder, int32_t threshold) {
  Trace trace;
  SequentialWalk(threshold, trace).Run(folder);
  return trace.text;
}

std::string PoolTrace(const std::string& folder, int32_t threshold, int threads, int stopAfter = 0) {
  Trace trace;
  trace.stopAfter = stopAfter;
  WalkOptions options;
  options.threads = threads;
  FindLargeFiles(folder, kAnyExtension, threshold, trace, options);
  return trace.text;
}

// Compares the read walk with the sequential one for each number of threads; "" when all agree.
std::string Differences(const std::string& folder, int32_t threshold) {
  const std::string expected = SequentialTrace(folder, threshold);
  std::string out;
  for (int threads : {1, 2, 8}) {
    const std::string got = PoolTrace(folder, threshold, threads);
    if (got != expected)
      out += "threads " + std::to_string(threads) + ":\n" + got + "\nexpected:\n" + expected;
  }
  return out;
}

// Folders of several widths and depths, small and large files, empty folders and names that
// are awkward anywhere they are written.
void MakeVariedTree(const std::string& root) {
  for (int f = 0; f < 40; ++f) {
    const std::string folder = root + kPathSep + "wide-" + std::to_string(f);
    for (int i = 0; i < 3; ++i) WriteFile(folder + kPathSep + "s" + std::to_string(i), "x");
    if (f % 7 == 0) MakeSparseFile(folder + kPathSep + "big.bin", 2 * kMiB);
    if (f % 5 == 0) MakeDirs(folder + kPathSep + "empty");
  }
  std::string deep = root + kPathSep + "deep";
  for (int level = 0; level < 70; ++level) {  // well past the levels that are read ahead
    deep += kPathSep + std::string("d") + std::to_string(level);
    if (level % 9 == 0) MakeSparseFile(deep + kPathSep + "big.bin", 3 * kMiB);
    if (level % 4 == 0) WriteFile(deep + kPathSep + "small", "s");
  }
  MakeDirs(deep);
  std::vector<std::string> names = {"space name", "中文 名字.iso", "-dash", "semi;colon", "dot.dot"};
#ifndef _WIN32
  // Names that Windows refuses.
  names.push_back("a|bar");
  names.push_back("star*?");
  names.push_back("line\nbreak");
  names.push_back("back\\slash");
  names.push_back(std::string("latin1-\xE9"));
#endif
  for (const std::string& name : names) {
    MakeSparseFile(root + kPathSep + "odd" + kPathSep + name, kMiB);
    MakeSparseFile(root + kPathSep + "odd" + kPathSep + name + ".d" + kPathSep + "in", kMiB);
  }
  // Links of every kind, where the system makes them: to a folder of the tree, to the tree
  // itself (a cycle), to a file, to nothing.
  const std::string links = root + kPathSep + "links" + kPathSep;
  MakeDirs(links);
  if (fs::CreateSymlink(root + kPathSep + "wide-0", links + "to-folder", true)) {
    fs::CreateSymlink(root, links + "to-the-tree", true);
    fs::CreateSymlink(root + kPathSep + "wide-0" + kPathSep + "big.bin", links + "to-file", false);
    fs::CreateSymlink(root + kPathSep + "nowhere", links + "dangling", false);
  }
#ifndef _WIN32
  // A pipe is examined, never opened (opening it would wait for a writer).
  mkfifo((links + "pipe").c_str(), 0644);
#endif
}

TEST(ParallelWalk, SameEventsInTheSameOrderWhateverTheWidth) {
  TempDir dir;
  MakeVariedTree(dir.Path());
  for (int32_t threshold : {0, 1})
    EXPECT_EQ(Differences(dir.Slash(), threshold), "") << "threshold " << threshold;
}

// A stop answer ends the walk at once: the same entries were examined, the same files found,
// as by the sequential walk stopped at the same answer.
TEST(ParallelWalk, AStopEndsTheWalkWhereTheSequentialWalkEnds) {
  TempDir dir;
  MakeVariedTree(dir.Path());
  for (int stopAfter : {1, 5, 60, 200}) {
    Trace sequential;
    sequential.stopAfter = stopAfter;
    SequentialWalk(0, sequential).Run(dir.Slash());
    for (int threads : {1, 2, 8})
      EXPECT_EQ(PoolTrace(dir.Slash(), 0, threads, stopAfter), sequential.text)
          << "stop after " << stopAfter << ", threads " << threads;
  }
}

TEST(ParallelWalk, ExclusionsLeaveOutFilesAndWholeFolders) {
  TempDir dir;
  for (const char* name : {"keep.iso", "a/keep.iso", "a/node_modules/no.iso", "node_modules/no.iso", "x.tmp",
                           "a/b.tmp/no.iso", "Cache1/no.iso", "Cache22/keep.iso", "a/cache3/maybe.iso"})
    MakeSparseFile(dir / name, kMiB);
  struct Case {
    std::vector<std::string> patterns;
    std::set<std::string> found;
  };
#ifdef _WIN32
  const std::string caseMatters = "";  // names compare without regard to case: cache3 is Cache?
#else
  const std::string caseMatters = dir / "a/cache3/maybe.iso";
#endif
  std::set<std::string> all = {dir / "keep.iso",
                               dir / "a/keep.iso",
                               dir / "a/node_modules/no.iso",
                               dir / "node_modules/no.iso",
                               dir / "x.tmp",
                               dir / "a/b.tmp/no.iso",
                               dir / "Cache1/no.iso",
                               dir / "Cache22/keep.iso",
                               dir / "a/cache3/maybe.iso"};
  std::set<std::string> excluded = {dir / "keep.iso", dir / "a/keep.iso", dir / "Cache22/keep.iso"};
  if (!caseMatters.empty()) excluded.insert(caseMatters);
  const Case cases[] = {
      {{}, all},
      {{"node_modules", "*.tmp", "Cache?"}, excluded},
      {{"*"}, {}},
      {{"keep.iso"},
       {dir / "a/node_modules/no.iso", dir / "node_modules/no.iso", dir / "x.tmp", dir / "a/b.tmp/no.iso",
        dir / "Cache1/no.iso", dir / "a/cache3/maybe.iso"}},
  };
  for (const Case& c : cases) {
    WalkOptions options;
    options.exclude = NamePatterns(c.patterns);
    NoFindMaxFilesEvents none;
    std::set<std::string> found;
    for (const EntryRecord& f : FindLargeFiles(dir.Path(), kAnyExtension, 1, none, options))
      found.insert(f.name);
    EXPECT_EQ(found, c.found) << c.patterns.size();
  }
}

TEST(NamePattern, WildcardsMatchWholeNames) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*", "", true},
      {"*", "anything", true},
      {"?", "", false},
      {"?", "中", true},
      {"??", "中", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"*.tmp", "x.tmp", true},
      {"*.tmp", "x.tmp.bak", false},
      {"node_modules", "node_modules", true},
      {"node_modules", "node_modules2", false},
      {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"*a*b", "xxaxxbxxb", true},
      {"a*", "b", false},
      {"[ab]", "a", false},
      {"[ab]", "[ab]", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
#ifdef _WIN32
  EXPECT_TRUE(NameMatches("CACHE*", "cache2"));
#else
  EXPECT_FALSE(NameMatches("CACHE*", "cache2"));
#endif
  EXPECT_EQ(NamePatterns::FromList(" node_modules ; *.tmp;;  ").Patterns(),
            (std::vector<std::string>{"node_modules", "*.tmp"}));
  EXPECT_TRUE(NamePatterns::FromList("").Empty());
}

TEST(ParallelWalk, TheTallyCountsWhatTheSequentialCountSees) {
  TempDir dir;
  MakeVariedTree(dir.Path());
  // What the sequential walk sees, counted from its events: every entry that is not a folder
  // (a link to a folder aside, which it passes over and the tally counts) and its size.
  class Count final : public FindMaxFilesEvents {
   public:
    void FolderOpened(const std::string&) override {}
    void EntrySeen() override {}
    void FileCounted(int) override {}
    bool ShouldStop() override { return false; }
    void FoundFile(const EntryRecord& f) override {
      ++files;
      bytes += f.bytes;
    }
    uint64_t files = 0, bytes = 0;
  } count;
  SequentialWalk(0, count).Run(dir.Slash());
  uint64_t linkBytes = 0, folderLinks = 0;
  for (const char* name : {"to-folder", "to-the-tree", "to-file", "dangling"}) {
    fs::EntryInfo info;
    if (!fs::Stat(dir / (std::string("links/") + name), info, false)) continue;
    if (info.IsDirectory())
      ++folderLinks;
    else
      linkBytes += info.size;  // a link is counted by the tally, its size is not
  }
  const FolderTally tally = TallyFolder(dir.Path(), nullptr);
  EXPECT_TRUE(tally.complete);
  EXPECT_EQ(tally.files, count.files + folderLinks);
  EXPECT_EQ(tally.bytes, count.bytes - linkBytes);
}

#ifndef _WIN32

// A mount made for one test and undone whatever happens.
class Mount {
 public:
  Mount(const char* source, const std::string& onto, const char* type, unsigned long flags) : onto_(onto) {
    if (mount(source, onto.c_str(), type, flags, nullptr) == 0)
      mounted_ = true;
    else
      refusal_ = std::string("mounting is not possible here: ") + fs::ErrorText(errno);
  }
  ~Mount() {
    if (mounted_) umount2(onto_.c_str(), MNT_DETACH);
  }
  const std::string& Refusal() const { return refusal_; }

 private:
  std::string onto_;
  bool mounted_ = false;
  std::string refusal_;
};

// A folder for a very deep tree: a memory file system mounted for the test where that can be
// done (deleting tens of thousands of folders from the disk here waits minutes on its discards),
// removed with the tree in it whatever happens.
class DeepPlace {
 public:
  explicit DeepPlace(const std::string& path) : path_(path) {
    MakeDirs(path_);
    mount_ = std::make_unique<Mount>("zelvo-deep", path_, "tmpfs", 0);
  }
  ~DeepPlace() {
    mount_.reset();
    std::system(("rm -rf -- '" + path_ + "'").c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<Mount> mount_;
};

// Makes a chain of `depth` nested folders "d" under `root`, a file of `fileBytes` in every
// `every`-th, holding one folder open at a time.
void MakeChain(const std::string& root, int depth, int every, uint64_t fileBytes) {
  MakeDirs(root);
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < depth; ++i) {
    if (i % every == 0) {
      const int f = openat(fd, "f.bin", O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(f, 0);
      ASSERT_EQ(ftruncate(f, static_cast<off_t>(fileBytes)), 0);
      close(f);
    }
    ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
    const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(next, 0);
    close(fd);
    fd = next;
  }
  close(fd);
}

// Deeper than the machine stack allowed the recursive walk (8,000 levels crashed it), under a
// small limit of open files, with a wide top level beside the chain: everything is found, in
// order, and the tally counts every file.
TEST(ParallelWalk, TreesDeeperThanTheStackUnderASmallLimitOfOpenFiles) {
  TempDir dir;
  const DeepPlace place(dir / "deep");
  const std::string tree = place.Path() + "/tree";
  constexpr int kDepth = 12000;
  MakeChain(tree + "/chain", kDepth, 1000, 2 * kMiB);
  for (int f = 0; f < 300; ++f) MakeSparseFile(tree + "/w" + std::to_string(f) + "/big.bin", 2 * kMiB);
  const std::string outcome = test::RunWithFileLimit(128, [&] {
    std::string out;
    for (int threads : {1, 8}) {
      Trace trace;
      WalkOptions options;
      options.threads = threads;
      const auto found = FindLargeFiles(tree, kAnyExtension, 1, trace, options);
      out += "threads " + std::to_string(threads) + ": " + std::to_string(found.size()) + " found";
      if (trace.text.find("unreadable") != std::string::npos) out += ", something unreadable";
      out += "\n";
    }
    const FolderTally tally = TallyFolder(tree, nullptr);
    out += "tally " + std::to_string(tally.files) + (tally.complete ? " complete" : " incomplete") + "\n";
    return out;
  });
  EXPECT_EQ(outcome, "threads 1: 312 found\nthreads 8: 312 found\ntally 312 complete\n");
}

// A wide tree whose folders all have sub-folders (each folder read ahead holds its handle until
// its sub-folders are open), under a small limit of open files: the reading ahead keeps within
// the limit, and nothing is lost to it.
TEST(ParallelWalk, ReadingAheadKeepsWithinTheLimitOfOpenFiles) {
  TempDir dir;
  for (int f = 0; f < 150; ++f)
    for (const char* sub : {"/a/big.bin", "/b/big.bin"})
      MakeSparseFile(dir / ("w" + std::to_string(f) + sub), 2 * kMiB);
  const std::string outcome = test::RunWithFileLimit(100, [&] {
    Trace trace;
    WalkOptions options;
    options.threads = 8;
    const auto found = FindLargeFiles(dir.Path(), kAnyExtension, 1, trace, options);
    return std::to_string(found.size()) +
           (trace.text.find("unreadable") == std::string::npos ? " found" : " found, something unreadable");
  });
  EXPECT_EQ(outcome, "300 found");
}

// The tally of a chain of 60,000 folders, which went by path (too long for the system, and
// quadratic in the depth): by handle now, every file counted.
TEST(ParallelWalk, TheTallyOfAVeryDeepChain) {
  TempDir dir;
  const DeepPlace place(dir / "deep");
  const std::string tree = place.Path() + "/chain";
  MakeChain(tree, 60000, 100, 10);
  const FolderTally tally = TallyFolder(tree, nullptr);
  EXPECT_TRUE(tally.complete);
  EXPECT_EQ(tally.files, 600u);
  EXPECT_EQ(tally.bytes, 6000u);
}

// Restores a folder's permissions when the test ends, so that the temporary tree can go.
struct ModeGuard {
  std::string path;
  ~ModeGuard() { chmod(path.c_str(), 0755); }
};

// An unreadable folder, one that can be listed but not entered, and one that can be entered but
// not listed: told at the same places, with the same errors, by every width.
TEST(ParallelWalk, UnreadableFoldersAreToldAsTheSequentialWalkTellsThem) {
  TempDir dir;
  MakeVariedTree(dir.Path());
  for (const char* name : {"locked/in.iso", "list-only/in.iso", "enter-only/in.iso", "wide-3/locked/in.iso"})
    MakeSparseFile(dir / name, 2 * kMiB);
  chmod(dir.Path().c_str(), 0755);
  ModeGuard g1{dir / "locked"}, g2{dir / "list-only"}, g3{dir / "enter-only"}, g4{dir / "wide-3/locked"};
  ASSERT_EQ(chmod((dir / "locked").c_str(), 0), 0);
  ASSERT_EQ(chmod((dir / "list-only").c_str(), 0444), 0);
  ASSERT_EQ(chmod((dir / "enter-only").c_str(), 0111), 0);
  ASSERT_EQ(chmod((dir / "wide-3/locked").c_str(), 0), 0);
  const std::string outcome = test::RunUnprivileged([&] {
    const std::string trace = SequentialTrace(dir.Slash(), 1);
    if (trace.find("unreadable") == std::string::npos) return std::string("nothing was unreadable");
    return Differences(dir.Slash(), 1);
  });
  EXPECT_EQ(outcome, "");
  // An excluded folder is not even opened: nothing unreadable is told of it.
  const std::string excluded = test::RunUnprivileged([&] {
    Trace trace;
    WalkOptions options;
    options.exclude = NamePatterns({"locked", "list-only", "enter-only"});
    FindLargeFiles(dir.Slash(), kAnyExtension, 1, trace, options);
    return trace.text.find("unreadable") == std::string::npos ? std::string("quiet") : trace.text;
  });
  EXPECT_EQ(excluded, "quiet");
}

// Mounts inside the tree are entered as before (a bind mount of the tree itself once), and
// with --one-file-system a file system other than the walked folder's is not entered at all.
TEST(ParallelWalk, MountsAreWalkedAsBeforeAndLeftWithOneFileSystem) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  TempDir dir;
  MakeVariedTree(dir / "tree");
  MakeDirs(dir / "tree/tmp-mount");
  MakeDirs(dir / "tree/wide-2/loop");
  Mount tmpfs("zelvo-test", dir / "tree/tmp-mount", "tmpfs", 0);
  if (!tmpfs.Refusal().empty()) GTEST_SKIP() << tmpfs.Refusal();
  MakeSparseFile(dir / "tree/tmp-mount/on-tmpfs.iso", 2 * kMiB);
  MakeSparseFile(dir / "tree/tmp-mount/sub/deeper.iso", 2 * kMiB);
  Mount loop((dir / "tree").c_str(), dir / "tree/wide-2/loop", nullptr, MS_BIND);
  ASSERT_EQ(loop.Refusal(), "");
  EXPECT_EQ(Differences(dir / "tree/", 1), "");

  NoFindMaxFilesEvents none;
  auto names = [&](bool oneFileSystem) {
    WalkOptions options;
    options.oneFileSystem = oneFileSystem;
    std::set<std::string> found;
    for (const EntryRecord& f : FindLargeFiles(dir / "tree", kAnyExtension, 1, none, options))
      found.insert(f.name);
    return found;
  };
  const std::set<std::string> all = names(false), local = names(true);
  EXPECT_TRUE(all.count(dir / "tree/tmp-mount/on-tmpfs.iso"));
  EXPECT_TRUE(all.count(dir / "tree/tmp-mount/sub/deeper.iso"));
  std::set<std::string> expected = all;
  expected.erase(dir / "tree/tmp-mount/on-tmpfs.iso");
  expected.erase(dir / "tree/tmp-mount/sub/deeper.iso");
  EXPECT_EQ(local, expected);
}

// Another process swaps a folder of the tree with a link to a folder outside, as fast as it can,
// while the search runs with several threads: nothing outside is ever listed.
TEST(ParallelWalk, SwappingAFolderForALinkNeverReachesOutside) {
  TempDir dir;
  MakeSparseFile(dir / "outside/far-away.iso", 2 * kMiB);
  MakeSparseFile(dir / "outside/deeper/far-away-too.iso", 2 * kMiB);
  MakeVariedTree(dir / "tree");
  MakeSparseFile(dir / "tree/wide-1/sub/inner.iso", 2 * kMiB);
  ASSERT_TRUE(fs::CreateSymlink(dir / "outside", dir / "swap-link", true));
  const std::string a = dir / "tree/wide-1/sub", b = dir / "swap-link";
  const pid_t pid = fork();
  if (pid == 0) {
    for (long i = 0; i < 2000000; ++i) renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
    _exit(0);
  }
  int walks = 0;
  for (; walks < 60; ++walks) {
    NoFindMaxFilesEvents none;
    WalkOptions options;
    options.threads = 8;
    for (const EntryRecord& f : FindLargeFiles(dir / "tree", kAnyExtension, 1, none, options))
      ASSERT_EQ(f.name.find("far-away"), std::string::npos) << f.name;
    // The tally names each entry it counts: none of them is outside.
    class Names final : public Progress {
     public:
      void Item(std::string_view path) override {
        if (path.find("far-away") != std::string_view::npos) outside = std::string(path);
      }
      std::string outside;
    } names;
    TallyFolder(dir / "tree", &names);
    ASSERT_EQ(names.outside, "");
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(walks, 60);
}

#endif

}  // namespace
}  // namespace zelvo
