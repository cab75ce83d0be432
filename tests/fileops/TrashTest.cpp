// Moving entries to the freedesktop.org trash, checked with an independent implementation of
// that layout (Debian's trash-cli: trash-list and trash-restore read what was written and put the
// entries back). Real trees, links and mounts; the test's own XDG_DATA_HOME, never the user's
// trash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "TreeSnapshot.h"
#include "fileops/Trash.h"
#include "platform/Fs.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::SnapshotTree;
using test::TempDir;
using test::WriteFile;

// A word for sh, in single quotes.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  return out + "'";
}

// Runs `script` with sh and gives its standard output.
std::string Sh(const std::string& script) {
  std::string out;
  FILE* pipe = popen(script.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

bool HasTrashCli() {
  return system("command -v trash-list >/dev/null 2>&1 && command -v trash-restore >/dev/null 2>&1") == 0;
}

// What trash-list says is in the trashes of the test's home (and of every mount).
std::string TrashList(const std::string& dataHome) {
  return Sh("cd / && XDG_DATA_HOME=" + Quoted(dataHome) + " trash-list 2>&1");
}

// Restores with trash-restore the one entry trashed from `path`.
std::string TrashRestore(const std::string& dataHome, const std::string& path) {
  return Sh("cd / && printf '0\\n' | XDG_DATA_HOME=" + Quoted(dataHome) + " trash-restore " + Quoted(path) +
            " 2>&1");
}

std::string InfoOf(const std::string& trash, const std::string& name) {
  return test::ReadFile(trash + "/info/" + name + ".trashinfo");
}

// The test's own home trash: XDG_DATA_HOME inside the test's folder, on the same file system as
// what it trashes.
struct HomeTrash {
  explicit HomeTrash(const TempDir& dir)
      : data(dir / "data"), trash(data + "/Trash"), env("XDG_DATA_HOME", data) {
    test::MakeDirs(data);
  }
  std::string data;
  std::string trash;
  test::EnvVar env;
};

struct OddName {
  const char* what;
  std::string name;
  std::string encoded;  // how the Path line ends
};

// Names that a careless encoder breaks: each is trashed, listed and restored by trash-cli.
TEST(Trash, OddNamesAreListedAndRestoredByAnotherImplementation) {
  if (!HasTrashCli()) GTEST_SKIP() << "trash-cli is not installed (scripts/deps installs it)";
  const std::vector<OddName> names = {
      {"plain", "plain.txt", "/plain.txt"},
      {"spaces", "with  spaces .txt", "/with%20%20spaces%20.txt"},
      {"percent", "100%25 %.txt", "/100%2525%20%25.txt"},
      {"Chinese", "报告 终稿.docx", "/%E6%8A%A5%E5%91%8A%20%E7%BB%88%E7%A8%BF.docx"},
      {"quote and hash", "it's #1 & [x].txt", "/it%27s%20%231%20%26%20%5Bx%5D.txt"},
  };
  for (const OddName& n : names) {
    TempDir dir;
    HomeTrash home(dir);
    const std::string path = dir / ("work/" + n.name);
    WriteFile(path, "content of " + n.name);
    const TrashResult r = TrashEntry(path);
    ASSERT_TRUE(r.trashed) << n.what << ": " << r.reason;
    EXPECT_EQ(r.where, home.trash);
    EXPECT_FALSE(fs::Exists(path)) << n.what;
    EXPECT_EQ(test::ReadFile(home.trash + "/files/" + n.name), "content of " + n.name) << n.what;
    const std::string info = InfoOf(home.trash, n.name);
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=/", 0), 0u) << n.what << ": " << info;
    EXPECT_NE(info.find(n.encoded + "\nDeletionDate="), std::string::npos) << n.what << ": " << info;
    EXPECT_NE(TrashList(home.data).find(path), std::string::npos) << n.what << ": " << TrashList(home.data);
    TrashRestore(home.data, path);
    EXPECT_EQ(test::ReadFile(path), "content of " + n.name) << n.what;
    EXPECT_EQ(TrashList(home.data).find(path), std::string::npos) << n.what;
  }
}

// A line break or bytes that are no UTF-8 in a name: the info file keeps every byte, encoded.
// trash-cli puts the line break back under its exact name; it decodes the path as UTF-8 (the
// bytes that are no UTF-8 become U+FFFD), so for those bytes the encoded line is what is checked,
// and that trash-cli lists the entry.
TEST(Trash, LineBreaksAndNonUtf8BytesAreKeptByteForByte) {
  if (!HasTrashCli()) GTEST_SKIP() << "trash-cli is not installed (scripts/deps installs it)";
  struct Case {
    OddName name;
    bool restoredByTrashCli;
  };
  const std::vector<Case> cases = {
      {{"line break", "two\nlines", "/two%0Alines"}, true},
      {{"not UTF-8", "caf\xe9\xff.bin", "/caf%E9%FF.bin"}, false},
  };
  for (const Case& c : cases) {
    const OddName& n = c.name;
    TempDir dir;
    HomeTrash home(dir);
    const std::string path = dir / ("work/" + n.name);
    WriteFile(path, "odd");
    ASSERT_TRUE(TrashEntry(path).trashed) << n.what;
    EXPECT_EQ(test::ReadFile(home.trash + "/files/" + n.name), "odd") << n.what;
    EXPECT_NE(InfoOf(home.trash, n.name).find("Path=" + dir / "work" + n.encoded + "\n"), std::string::npos)
        << n.what;
    EXPECT_NE(TrashList(home.data).find(dir / "work/"), std::string::npos) << n.what;
    if (!c.restoredByTrashCli) continue;
    TrashRestore(home.data, dir / "work");
    EXPECT_EQ(test::ReadFile(path), "odd") << n.what << ": " << TrashList(home.data);
  }
}

// A folder goes whole, in one rename; a link goes as the link and its target stays.
TEST(Trash, FoldersGoWholeAndLinksGoAsLinks) {
  TempDir dir;
  HomeTrash home(dir);
  WriteFile(dir / "work/tree/a.txt", "a");
  WriteFile(dir / "work/tree/sub/b.txt", "b");
  WriteFile(dir / "outside/target.txt", "target");
  ASSERT_TRUE(fs::CreateSymlink(dir / "outside/target.txt", dir / "work/file-link", false));
  ASSERT_TRUE(fs::CreateSymlink(dir / "outside", dir / "work/folder-link", true));
  const auto outside = SnapshotTree(dir / "outside");
  const auto tree = SnapshotTree(dir / "work/tree");
  for (const char* name : {"tree", "file-link", "folder-link"}) {
    const TrashResult r = TrashEntry(dir / (std::string("work/") + name));
    ASSERT_TRUE(r.trashed) << name << ": " << r.reason;
  }
  EXPECT_EQ(SnapshotTree(dir / "work"), std::vector<std::string>{});
  EXPECT_EQ(SnapshotTree(home.trash + "/files/tree"), tree);
  std::string target;
  ASSERT_TRUE(fs::ReadLink(home.trash + "/files/file-link", target));
  EXPECT_EQ(target, dir / "outside/target.txt");
  ASSERT_TRUE(fs::ReadLink(home.trash + "/files/folder-link", target));
  EXPECT_EQ(target, dir / "outside");
  EXPECT_EQ(SnapshotTree(dir / "outside"), outside);
  if (HasTrashCli()) {
    TrashRestore(home.data, dir / "work/tree");
    EXPECT_EQ(SnapshotTree(dir / "work/tree"), tree);
  }
}

// Entries of one name from several folders take NAME, NAME.2, ...; a name held in files/ without
// its info file is never replaced.
TEST(Trash, CollisionsTakeTheNextNameAndReplaceNothing) {
  TempDir dir;
  HomeTrash home(dir);
  test::MakeDirs(home.trash + "/files");
  test::MakeDirs(home.trash + "/info");
  WriteFile(home.trash + "/files/report.txt.3", "left without its info file");
  for (const char* folder : {"a", "b", "c", "d"})
    WriteFile(dir / (std::string(folder) + "/report.txt"), folder);
  for (const char* folder : {"a", "b", "c", "d"}) {
    const TrashResult r = TrashEntry(dir / (std::string(folder) + "/report.txt"));
    ASSERT_TRUE(r.trashed) << folder << ": " << r.reason;
  }
  EXPECT_EQ(test::ReadFile(home.trash + "/files/report.txt"), "a");
  EXPECT_EQ(test::ReadFile(home.trash + "/files/report.txt.2"), "b");
  EXPECT_EQ(test::ReadFile(home.trash + "/files/report.txt.3"), "left without its info file");
  EXPECT_EQ(test::ReadFile(home.trash + "/files/report.txt.4"), "c");
  EXPECT_EQ(test::ReadFile(home.trash + "/files/report.txt.5"), "d");
  EXPECT_FALSE(fs::Exists(home.trash + "/info/report.txt.3.trashinfo"));
  EXPECT_NE(InfoOf(home.trash, "report.txt.5").find("Path=" + dir / "d/report.txt"), std::string::npos);
  if (HasTrashCli()) {
    TrashRestore(home.data, dir / "c");
    EXPECT_EQ(test::ReadFile(dir / "c/report.txt"), "c");
  }
}

// A name as long as a name may be: NAME.trashinfo would be too long, so the trash keeps a shorter
// name (never cut inside a UTF-8 sequence), and the info file still names the whole original.
TEST(Trash, ALongNameIsShortenedInTheTrashOnly) {
  TempDir dir;
  HomeTrash home(dir);
  std::string name;
  while (name.size() + 3 <= 255) name += "长";  // 3 bytes each
  const std::string path = dir / ("work/" + name);
  WriteFile(path, "long");
  const TrashResult r = TrashEntry(path);
  ASSERT_TRUE(r.trashed) << r.reason;
  const auto files = test::EntriesInOrder(home.trash + "/files");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(name.rfind(files[0], 0), 0u) << "a prefix of the original name";
  EXPECT_EQ(files[0].size() % 3, 0u) << "whole characters only";
  if (HasTrashCli()) {
    TrashRestore(home.data, path);
    EXPECT_EQ(test::ReadFile(path), "long");
  }
}

// A home trash whose files/ or info/ is a link is never followed: nothing moves, nothing lands
// where the link points.
TEST(Trash, LinksInsideTheHomeTrashAreNotFollowed) {
  for (const char* linked : {"files", "info", ""}) {
    TempDir dir;
    HomeTrash home(dir);
    WriteFile(dir / "elsewhere/keep.txt", "keep");
    const auto before = SnapshotTree(dir / "elsewhere");
    if (std::string(linked).empty()) {
      ASSERT_TRUE(fs::CreateSymlink(dir / "elsewhere", home.trash, true));
    } else {
      test::MakeDirs(home.trash);
      ASSERT_TRUE(fs::CreateSymlink(dir / "elsewhere", home.trash + "/" + linked, true));
    }
    WriteFile(dir / "work/x.txt", "x");
    const TrashResult r = TrashEntry(dir / "work/x.txt");
    EXPECT_FALSE(r.trashed) << linked;
    EXPECT_NE(r.reason.find("cannot open or make"), std::string::npos) << linked << ": " << r.reason;
    EXPECT_EQ(test::ReadFile(dir / "work/x.txt"), "x") << linked;
    EXPECT_EQ(SnapshotTree(dir / "elsewhere"), before) << linked;
  }
}

// What the delete refuses, the trash refuses too, before anything is touched.
TEST(Trash, PlacesTheDeleteRefusesAreRefused) {
  TempDir dir;
  HomeTrash home(dir);
  WriteFile(dir / "me/keep.txt", "keep");
  test::EnvVar homeVar("HOME", dir / "me");
  for (const std::string& path : {dir / "me", dir / "me/..", std::string("/"), dir / "me/."}) {
    const TrashResult r = TrashEntry(path);
    EXPECT_FALSE(r.trashed) << path;
    EXPECT_FALSE(r.noTrash) << path;
    EXPECT_NE(r.reason.find("refused"), std::string::npos) << path << ": " << r.reason;
  }
  EXPECT_EQ(test::ReadFile(dir / "me/keep.txt"), "keep");
  EXPECT_FALSE(fs::Exists(home.trash + "/files"));
}

TEST(Trash, AMissingEntryIsAFailureThatSaysSo) {
  TempDir dir;
  HomeTrash home(dir);
  const TrashResult r = TrashEntry(dir / "nothing-here");
  EXPECT_FALSE(r.trashed);
  EXPECT_FALSE(r.noTrash);
  EXPECT_NE(r.reason.find("no such file or folder"), std::string::npos) << r.reason;
}

// A tmpfs mounted for one test and undone whatever happens.
class TmpfsMount {
 public:
  explicit TmpfsMount(const std::string& onto) : onto_(onto) {
    test::MakeDirs(onto);
    mounted_ = mount("tmpfs", onto.c_str(), "tmpfs", 0, "size=8m,mode=0755") == 0;
  }
  ~TmpfsMount() {
    if (mounted_) umount2(onto_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  bool Mounted() const { return mounted_; }
  bool MakeReadOnly() { return mount(nullptr, onto_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

 private:
  std::string onto_;
  bool mounted_ = false;
};

// An entry on another file system goes into the trash at that file system's top folder, with
// its path relative to it; trash-cli finds it there and puts it back.
TEST(Trash, AnotherFileSystemHasItsTrashAtItsTopFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  struct Layout {
    const char* what;
    std::function<void(const std::string& top)> prepare;
    std::string trash;  // relative to the top folder
  };
  const std::string uid = std::to_string(geteuid());
  const std::vector<Layout> layouts = {
      {"no trash yet: .Trash-$uid is made", [](const std::string&) {}, ".Trash-" + uid},
      {"a sticky .Trash is shared", [](const std::string& top) { mkdir((top + "/.Trash").c_str(), 01777); },
       ".Trash/" + uid},
      {".Trash without the sticky bit is passed over",
       [](const std::string& top) { mkdir((top + "/.Trash").c_str(), 0777); }, ".Trash-" + uid},
      {".Trash as a link is passed over",
       [](const std::string& top) {
         mkdir((top + "/elsewhere").c_str(), 01777);
         symlink("elsewhere", (top + "/.Trash").c_str());
       },
       ".Trash-" + uid},
  };
  for (const Layout& l : layouts) {
    TempDir dir;
    HomeTrash home(dir);
    TmpfsMount mounted(dir / "mnt");
    if (!mounted.Mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
    l.prepare(dir / "mnt");
    const std::string path = dir / "mnt/sub/有空格 的文件.txt";
    WriteFile(path, "on the other file system");
    const TrashResult r = TrashEntry(path);
    ASSERT_TRUE(r.trashed) << l.what << ": " << r.reason;
    EXPECT_EQ(r.where, dir / ("mnt/" + l.trash)) << l.what;
    EXPECT_EQ(test::ReadFile(dir / ("mnt/" + l.trash + "/files/有空格 的文件.txt")),
              "on the other file system");
    EXPECT_NE(InfoOf(dir / ("mnt/" + l.trash), "有空格 的文件.txt")
                  .find("Path=sub/%E6%9C%89%E7%A9%BA%E6%A0%BC%20%E7%9A%84%E6%96%87%E4%BB%B6.txt\n"),
              std::string::npos)
        << l.what;
    EXPECT_FALSE(fs::Exists(home.trash + "/files")) << l.what << ": never copied into the home trash";
    if (HasTrashCli() && l.trash.rfind(".Trash-", 0) == 0) {
      EXPECT_NE(TrashList(home.data).find(path), std::string::npos) << l.what << ": " << TrashList(home.data);
      TrashRestore(home.data, path);
      EXPECT_EQ(test::ReadFile(path), "on the other file system") << l.what;
    }
  }
}

// Where no trash on the entry's file system can be used, nothing changes and the caller hears
// that only a permanent delete would remove it.
TEST(Trash, NoUsableTrashLeavesTheEntryAndSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting and giving folders away need root";
  const std::string uid = std::to_string(geteuid());
  struct Layout {
    const char* what;
    std::function<void(const std::string& top, TmpfsMount& mounted)> prepare;
    const char* says;
  };
  const std::vector<Layout> layouts = {
      {".Trash-$uid is a link",
       [&](const std::string& top, TmpfsMount&) {
         mkdir((top + "/elsewhere").c_str(), 0700);
         symlink("elsewhere", (top + "/.Trash-" + uid).c_str());
       },
       "not a folder of its own"},
      {".Trash-$uid belongs to someone else",
       [&](const std::string& top, TmpfsMount&) {
         const std::string own = top + "/.Trash-" + uid;
         mkdir(own.c_str(), 0700);
         chown(own.c_str(), 65534, 65534);
       },
       "belongs to another user"},
      {"the file system is read-only",
       [](const std::string&, TmpfsMount& mounted) { ASSERT_TRUE(mounted.MakeReadOnly()); }, "Read-only"},
  };
  for (const Layout& l : layouts) {
    TempDir dir;
    HomeTrash home(dir);
    TmpfsMount mounted(dir / "mnt");
    if (!mounted.Mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
    const std::string path = dir / "mnt/keep.txt";
    WriteFile(path, "stays");
    l.prepare(dir / "mnt", mounted);
    const auto before = SnapshotTree(dir / "mnt");
    const TrashResult r = TrashEntry(path);
    EXPECT_FALSE(r.trashed) << l.what;
    EXPECT_TRUE(r.noTrash) << l.what << ": " << r.reason;
    EXPECT_NE(r.reason.find(l.says), std::string::npos) << l.what << ": " << r.reason;
    EXPECT_EQ(test::ReadFile(path), "stays") << l.what;
    EXPECT_EQ(SnapshotTree(dir / "mnt"), before) << l.what;
    EXPECT_FALSE(fs::Exists(home.trash + "/files/keep.txt")) << l.what;
  }
}

// A helper process swaps the entry being trashed (a folder) with a link to the outside in a tight
// loop. Whatever is moved, the outside stays as it was, and nothing but the folder or the link
// ends up in the trash.
TEST(Trash, ASwapRaceNeverReachesOutside) {
  if (geteuid() != 0) GTEST_SKIP() << "the race runs as root, where every check the kernel skips matters";
  TempDir dir;
  HomeTrash home(dir);
  const std::string outside = dir / "outside";
  WriteFile(outside + "/sentinel.txt", "must stay");
  WriteFile(outside + "/deeper/sentinel-2.txt", std::string(4000, 's'));
  const auto before = SnapshotTree(outside);
  struct stat outsideSt;
  ASSERT_EQ(stat((outside + "/sentinel.txt").c_str(), &outsideSt), 0);
  for (int i = 0; i < 100; ++i) {
    const std::string work = dir / ("work-" + std::to_string(i));
    WriteFile(work + "/victim/inside.txt", "inside");
    const std::string victim = work + "/victim";
    const std::string link = work + "/swap-link";
    ASSERT_TRUE(fs::CreateSymlink(outside, link, true));
    const pid_t pid = fork();
    if (pid == 0) {
      for (long n = 0; n < 100000; ++n)
        renameat2(AT_FDCWD, victim.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
      _exit(0);
    }
    TrashEntry(victim);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_EQ(SnapshotTree(outside), before) << "try " << i;
  }
  struct stat after;
  ASSERT_EQ(stat((outside + "/sentinel.txt").c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, outsideSt.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mode, outsideSt.st_mode);
  // Every entry in the trash is one of the two swapped ones, each with its info file.
  for (const std::string& name : test::EntriesInOrder(home.trash + "/files")) {
    EXPECT_TRUE(name.rfind("victim", 0) == 0 || name.rfind("swap-link", 0) == 0) << name;
    EXPECT_TRUE(fs::Exists(home.trash + "/info/" + name + ".trashinfo")) << name;
  }
}

}  // namespace
}  // namespace zelvo
