// What root does to a tree that an unprivileged user owns and changes while root works: every
// change of mode and name acts on the entry the walk examined, never on what a link swapped in
// meanwhile points at. Also the trees far deeper than any machine stack, and the entries a delete
// cannot remove. POSIX only: the users, swaps and mounts are real.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "StubbornEntries.h"
#include "TreeSnapshot.h"
#include "cache/DeleteDirectory.h"
#include "fileops/FolderDelete.h"
#include "fileops/PasteEntry.h"
#include "platform/Fs.h"
#include "support/PrivateMounts.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace zelvo {
namespace {

using test::SnapshotTree;
using test::TempDir;
using test::WriteFile;

constexpr uid_t kNobody = 65534;

// Everything an outside file could lose: content, mode, owner and times (the change time moves
// with any chmod or chown, whatever the mode ends as).
std::string FileState(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return path + ": missing";
  char line[256];
  snprintf(line, sizeof line, " mode %o owner %u:%u mtime %lld.%09ld ctime %lld.%09ld", st.st_mode, st.st_uid,
           st.st_gid, static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
           static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
  return path + " = " + (S_ISREG(st.st_mode) ? test::ReadFile(path) : std::string()) + line;
}

std::vector<std::string> OutsideState(const std::vector<std::string>& paths) {
  std::vector<std::string> state;
  for (const std::string& p : paths) state.push_back(FileState(p));
  return state;
}

void Own(const std::string& path, uid_t uid) {
  if (lchown(path.c_str(), uid, uid) != 0) perror(path.c_str());
}

// Runs `body` in a child with a mount namespace of its own, so that mounts made there vanish
// with it; "" when the child could not have one.
std::string InOwnMounts(const std::function<std::string()>& body) {
  const std::string out = test::RunInPrivateMounts(body);
  return out == "child failed" ? "" : out;
}

// Runs `body` in a child with a mount namespace of its own and a fresh tmpfs on the folder
// `folder`, so that the many small changes of the races and deep trees stay in memory, whatever
// else the machine's disk is doing. "" when the child could not be set up.
std::string OnTmpfs(const std::string& folder, const std::function<std::string()>& body) {
  return InOwnMounts([&]() -> std::string {
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "mode=0755") != 0) return "";
    return body();
  });
}

// A process of the user "nobody" that swaps the entry `a` and the link `b` with
// renameat2(RENAME_EXCHANGE) until stopped (bounded by `rounds`), making the link again where
// it has gone, so that the swaps go on while the trees are made anew.
class UnprivilegedSwapper {
 public:
  // Returns once the swaps have begun.
  UnprivilegedSwapper(const std::string& a, const std::string& b, const std::string& linkTarget,
                      long rounds) {
    int started[2];
    if (pipe(started) != 0) return;
    pid_ = fork();
    if (pid_ != 0) {
      close(started[1]);
      char byte;
      if (read(started[0], &byte, 1) != 1) perror("the swapper did not start");
      close(started[0]);
      return;
    }
    close(started[0]);
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    bool told = false;
    for (long i = 0; i < rounds; ++i) {
      if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
        struct stat st;
        if (lstat(b.c_str(), &st) != 0) symlink(linkTarget.c_str(), b.c_str());
      } else if (!told) {
        told = write(started[1], "s", 1) == 1;
        close(started[1]);
      }
    }
    _exit(0);
  }
  ~UnprivilegedSwapper() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  UnprivilegedSwapper(const UnprivilegedSwapper&) = delete;
  UnprivilegedSwapper& operator=(const UnprivilegedSwapper&) = delete;

 private:
  pid_t pid_ = -1;
};

constexpr int kTries = 1000;
constexpr long kSwapRounds = 50'000'000;

struct SwapCase {
  const char* what;
  // Makes the user's tree in `work` (all of it owned by nobody afterwards) and gives the entry
  // that the swapper exchanges with its link.
  std::function<std::string(const std::string& work)> make;
  std::function<void(const std::string& work)> run;  // what root does to it
};

// A folder of mode 04555 in a tree that root deletes or empties: a change of mode made by name
// after the swapper put a link there would land on the outside file (04755: a set-user-ID root
// program).
std::string MakeSetIdFolderTree(const std::string& work) {
  const std::string tree = work + "/tree";
  WriteFile(tree + "/a.txt", "a");
  WriteFile(tree + "/ro/b.txt", "b");
  WriteFile(tree + "/ro/inner/c.txt", "c");
  for (const char* p :
       {"/tree", "/tree/a.txt", "/tree/ro", "/tree/ro/b.txt", "/tree/ro/inner", "/tree/ro/inner/c.txt"})
    Own(work + p, kNobody);
  chmod((tree + "/ro/inner").c_str(), 04555);
  chmod((tree + "/ro").c_str(), 04555);
  return tree + "/ro";
}

TEST(HandleSafety, AnUnprivilegedSwapperNeverGetsRootToChangeAnythingOutside) {
  if (geteuid() != 0) GTEST_SKIP() << "root works on a tree that an unprivileged user owns";
  const SwapCase cases[] = {
      {"delete", MakeSetIdFolderTree, [](const std::string& w) { DeleteFolderTree(w + "/tree"); }},
      {"emptying", MakeSetIdFolderTree, [](const std::string& w) { DeleteDirectory(w + "/tree"); }},
      {"repair",
       [](const std::string& w) {
         WriteFile(w + "/tree/pic", "\\x89PNG");
         Own(w + "/tree", kNobody);
         Own(w + "/tree/pic", kNobody);
         return w + "/tree/pic";
       },
       [](const std::string& w) {
         fs::FileId folder, file;
         if (!fs::GetFileId(w + "/tree", folder) || !fs::GetFileId(w + "/tree/pic", file)) return;
         fs::RenameExaminedFile(w + "/tree", folder, "pic", file, "pic.png");
         fs::RenameExaminedFile(w + "/tree", folder, "pic.png", file, "pic");
       }},
  };
  for (const SwapCase& c : cases) {
    TempDir dir;
    const std::string outcome = OnTmpfs(dir.Path(), [&]() -> std::string {
      // Root's own files: a program, a secret, a folder.
      const std::string outside = dir / "outside";
      WriteFile(outside + "/tool", "#!/bin/sh\n");
      WriteFile(outside + "/secret", "secret");
      test::MakeDirs(outside + "/folder");
      chmod((outside + "/tool").c_str(), 0755);
      chmod((outside + "/secret").c_str(), 0600);
      chmod((outside + "/folder").c_str(), 0555);
      const std::vector<std::string> sentinels = {outside + "/tool", outside + "/secret",
                                                  outside + "/folder"};
      const std::string work = dir / "work";
      test::MakeDirs(work);
      if (lchown(work.c_str(), kNobody, kNobody) != 0) return "cannot give the work folder away";
      const auto before = OutsideState(sentinels);
      for (int i = 0; i < kTries; ++i) {
        test::RemoveTree(work + "/tree");
        const std::string swapped = c.make(work);
        UnprivilegedSwapper swapper(swapped, work + "/tree/swap-link",
                                    i % 2 ? outside + "/tool" : outside + "/folder", kSwapRounds);
        c.run(work);
        if (OutsideState(sentinels) != before) {
          std::string changed = "try " + std::to_string(i) + " changed:";
          for (const std::string& line : OutsideState(sentinels)) changed += "\n" + line;
          return changed;
        }
      }
      return "unchanged";
    });
    EXPECT_EQ(outcome, "unchanged") << c.what;
  }
}

// ---- Trees deeper than any machine stack ----

constexpr int kDeep = 100'000;

// A chain of `depth` folders named "d" under `root`, made relative to an open folder, with a
// file at the top and one at the bottom.
void MakeChain(const std::string& root, int depth) {
  test::MakeDirs(root);
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (int i = 0; i <= depth; ++i) {
    if (i == 0 || i == depth) {
      const int f = openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      ASSERT_GE(f, 0);
      close(f);
    }
    if (i == depth) break;
    ASSERT_EQ(mkdirat(fd, "d", 0755), 0) << i;
    const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(next, 0);
    close(fd);
    fd = next;
  }
  close(fd);
}

// The levels of the chain below `root` (0 when there is none).
int ChainDepth(const std::string& root) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int levels = 0;
  for (int next; (next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) >= 0; ++levels) {
    close(fd);
    fd = next;
  }
  close(fd);
  return levels;
}

// Counts the entries a walk tells of, and keeps the longest path it was given.
class Tally final : public Progress {
 public:
  void Item(std::string_view path) override {
    ++items;
    longest = std::max(longest, path.size());
  }
  uint64_t items = 0;
  std::size_t longest = 0;
};

TEST(DeepTrees, DeleteEmptyingAndCopyFinishAHundredThousandLevels) {
  if (geteuid() != 0) GTEST_SKIP() << "the tree is made on a tmpfs of its own";
  TempDir dir;
  const std::string original = dir / "cache/tree";
  const std::string outcome = OnTmpfs(dir.Path(), [&] {
    MakeChain(original, kDeep);
    if (ChainDepth(original) != kDeep) return std::string("no chain");
    const struct rlimit limit = {256, 256};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("no limit");
    std::string out;
    Tally copying;
    test::MakeDirs(dir / "copy");
    const PasteEntryResult pasted = PasteEntry(original + "/", dir / "copy/", &copying);
    out += std::string("copy ") + (pasted.ok ? "ok " : "failed ") + pasted.reason + "\n";
    out += "copied " + std::to_string(ChainDepth(dir / "copy/tree")) + " levels, told of " +
           std::to_string(copying.items) + "\n";
    Tally deleting;
    const DeleteResult deleted = DeleteFolderTree(dir / "copy/tree", &deleting);
    out += std::string("delete ") + (deleted.gone ? "ok " : "failed ") + deleted.reason + ", removed " +
           std::to_string(deleted.removed) + ", told of " + std::to_string(deleting.items) + "\n";
    // The deepest path told is the whole path of the bottom file.
    out += "longest path " + std::to_string(deleting.longest >= 2u * kDeep) + "\n";
    const EmptyResult emptied = DeleteDirectory(dir / "cache");
    out += "emptied, removed " + std::to_string(emptied.removed) + ", left " + std::to_string(emptied.left) +
           " " + emptied.reason + "\n";
    out += "left: copy " + std::to_string(ChainDepth(dir / "copy/tree")) + ", original " +
           std::to_string(ChainDepth(original)) + "\n";
    // The tmpfs goes with the child's mounts, whatever a failure left.
    return out;
  });
  const std::string entries = std::to_string(kDeep + 2);  // the folders and two files
  EXPECT_EQ(outcome,
            "copy ok \n"
            "copied " +
                std::to_string(kDeep) + " levels, told of " + entries + "\n" + "delete ok , removed " +
                std::to_string(kDeep + 3) + ", told of " + entries + "\n" +
                "longest path 1\n"
                "emptied, removed " +
                std::to_string(kDeep + 3) +
                ", left 0 \n"
                "left: copy -1, original -1\n");
}

// ---- Entries a delete cannot remove ----

// Which of `paths` a failure text names, one line each.
std::string Named(const std::vector<Failure>& failures, const std::vector<std::string>& paths) {
  std::vector<std::string> lines;
  for (const Failure& record : failures) {
    const std::string f = record.Text();
    std::string line = "unknown: " + f;
    for (const std::string& p : paths)
      if (f.find("'" + p + "'") != std::string::npos) line = p.substr(p.rfind('/') + 1);
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(StubbornEntries, ADeleteGoesOnPastEveryEntryItCannotRemoveAndNamesEach) {
  if (geteuid() != 0) GTEST_SKIP() << "immutable files and mounts need root";
  TempDir dir;
  const std::string tree = dir / "tree";
  for (const char* f : {"a.txt", "immutable/i.txt", "immutable/beside.txt", "mnt/.keep", "z/z.txt"})
    WriteFile(tree + "/" + f, f);
  WriteFile(dir / "other/on-mount.txt", "on the other mount");
  const std::string outcome = InOwnMounts([&] {
    test::UndeletableFile immutable(tree + "/immutable/i.txt");
    if (!immutable.Refusal().empty()) return "skip: " + immutable.Refusal();
    if (mount((dir / "other").c_str(), (tree + "/mnt").c_str(), nullptr, MS_BIND, nullptr) != 0)
      return std::string("skip: no bind mount");
    const DeleteResult r = DeleteFolderTree(tree);
    std::string out = Named(r.failures, {tree + "/immutable/i.txt", tree + "/mnt"});
    out += std::string(r.gone ? "gone" : "stays") + (r.Partly() ? ", partly deleted" : "") + ", removed " +
           std::to_string(r.removed) + "\n";
    return out;
  });
  if (outcome.rfind("skip: ", 0) == 0) GTEST_SKIP() << outcome;
  EXPECT_EQ(outcome,
            "i.txt\n"
            "mnt\n"
            "stays, partly deleted, removed 4\n");
  // What stayed: the immutable file and the folder the other file system was mounted on, with
  // what it held under the mount.
  EXPECT_EQ(SnapshotTree(tree),
            (std::vector<std::string>{"d immutable/", "d mnt/", "f immutable/i.txt = immutable/i.txt",
                                      "f mnt/.keep = mnt/.keep"}));
  EXPECT_EQ(test::ReadFile(dir / "other/on-mount.txt"), "on the other mount");
}

TEST(StubbornEntries, AnUnprivilegedDeleteNamesEachEntryOfAFolderItMayNotWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "the folder belongs to root, the delete runs as another user";
  TempDir dir;
  chmod(dir.Path().c_str(), 0755);
  const std::string tree = dir / "tree";
  for (const char* f : {"mine.txt", "locked/one.txt", "locked/two.txt", "free/x.txt"})
    WriteFile(tree + "/" + f, f);
  for (const char* p : {"", "/mine.txt", "/free", "/free/x.txt"}) Own(tree + p, kNobody);
  chmod((tree + "/locked").c_str(), 0755);  // root's: nobody may not remove what it holds
  const std::string outcome = test::RunUnprivileged([&] {
    const DeleteResult r = DeleteFolderTree(tree);
    return Named(r.failures, {tree + "/locked/one.txt", tree + "/locked/two.txt"}) +
           (r.gone ? "gone" : "stays") + ", removed " + std::to_string(r.removed) + "\n";
  });
  EXPECT_EQ(outcome, "one.txt\ntwo.txt\nstays, removed 3\n");
  EXPECT_EQ(SnapshotTree(tree), (std::vector<std::string>{"d locked/", "f locked/one.txt = locked/one.txt",
                                                          "f locked/two.txt = locked/two.txt"}));
  // The folder it may not change keeps its mode.
  struct stat st;
  ASSERT_EQ(stat((tree + "/locked").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
}

}  // namespace
}  // namespace zelvo
