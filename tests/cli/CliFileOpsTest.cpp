// zelvo-cli copy and delete on real temporary trees: the window's rules and status texts.
#include <gtest/gtest.h>

#include "cli/CliRun.h"
#include "cli/Commands.h"
#include "platform/Fs.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace zelvo::test {
namespace {

std::string Quoted(const std::string& s) {
  // The copy status line prints the source path inside double quotes.
  return "\"" + s + "\"";
}

TEST(CliCopy, NumberedNamesForFilesAndFolders) {
  TempDir dir;
  WriteFile(dir / "x.txt", "x");
  WriteFile(dir / "sub/deep/y.txt", "y");

  CliResult r = RunCli({"copy", dir / "x.txt", "--into", dir.Path()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "粘贴文件: " + Quoted(dir / "x.txt") + " 成功!\n");
  // The earlier copy went into the folder that already held x.txt, and so did this one. Each clash
  // takes the next number, so the copies are named with (1) and then (2) put before the whole
  // name.
  r = RunCli({"copy", dir / "x.txt", "--into", dir.Path()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "复件(1)x.txt"), "x");
  EXPECT_EQ(ReadFile(dir / "复件(2)x.txt"), "x");

  // Folders take the same numbered prefix and are copied with their whole tree.
  r = RunCli({"copy", dir / "sub", "--into", dir.Path()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "复件(1)sub/deep/y.txt"), "y");
  EXPECT_NE(r.out.find(" 成功!"), std::string::npos) << r.out;
}

TEST(CliCopy, SeveralSourcesAndRefusals) {
  TempDir dir;
  WriteFile(dir / "sub/inner/b.txt", "b");
  WriteFile(dir / "other.txt", "o");
  // The folder cannot go into its own subfolder; the file beside it still goes.
  const CliResult r = RunCli({"copy", dir / "sub", dir / "other.txt", "--into", dir / "sub/inner"});
  EXPECT_EQ(r.code, 1);
  // A folder source is printed with a trailing separator, both in the status line and in the error
  // line, as is the target folder.
  EXPECT_NE(r.out.find("粘贴: " + (dir / "sub") + kPathSep + " 错误!"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "zelvo-cli: copying '" + (dir / "sub") + kPathSep + "' into '" + (dir / "sub/inner") +
                       kPathSep + "' refused: the target lies inside it\n");
  // The refused folder does not stop the next source: other.txt still arrives in the subfolder.
  EXPECT_EQ(ReadFile(dir / "sub/inner/other.txt"), "o");
  EXPECT_FALSE(fs::Exists(dir / "sub/inner/sub"));
}

TEST(CliCopy, BadInputChangesNothing) {
  TempDir dir;
  WriteFile(dir / "x.txt", "x");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string errorPart;
  };
  // Missing options or sources are usage errors with exit 2. Path problems exit 1, and a file
  // given as --into is refused just like a missing folder.
  const Case cases[] = {
      {{"copy", dir / "x.txt"}, 2, "--into FOLDER is required"},
      {{"copy", "--into", dir.Path()}, 2, "expected at least one SOURCE"},
      {{"copy", dir / "x.txt", "--into", dir / "missing"}, 1, "not a folder"},
      {{"copy", dir / "x.txt", "--into", dir / "x.txt"}, 1, "not a folder"},
      {{"copy", dir / "nothing.txt", "--into", dir.Path()}, 1, "no such file or folder"},
  };
  for (const Case& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.code, c.code) << testing::PrintToString(c.args);
    EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << r.err;
  }
  // Only x.txt remains in dir, so no case created any file or folder.
  fs::DirReader reader(dir.Path());
  int entries = 0;
  while (reader.Next()) ++entries;
  EXPECT_EQ(entries, 1);
}

// move: the entries go, a taken name and a folder into itself are refused with the reason, and
// the other sources still go.
TEST(CliMove, MovesAndRefusesAsTheFilePaneDoes) {
  TempDir dir;
  WriteFile(dir / "a.txt", "a");
  WriteFile(dir / "taken.txt", "mine");
  WriteFile(dir / "sub/in.txt", "in");
  WriteFile(dir / "dst/taken.txt", "theirs");
  const CliResult r =
      RunCli({"move", dir / "a.txt", dir / "taken.txt", dir / "sub", dir / "missing", "--into", dir / "dst"});
  EXPECT_EQ(r.code, 1);
  // Only the two moves that happened print lines, in source order. A moved folder's target is
  // printed with a trailing separator.
  EXPECT_EQ(r.out, "moved '" + (dir / "a.txt") + "' -> '" + (dir / "dst/a.txt") + "'\nmoved '" +
                       (dir / "sub") + "' -> '" + (dir / "dst/sub") + kPathSep + "'\n");
  // Errors also keep source order. A taken name is refused rather than numbered as copy does, so
  // both taken.txt files keep their own content.
  EXPECT_EQ(r.err, "zelvo-cli: moving '" + (dir / "taken.txt") + "' into '" + (dir / "dst") + kPathSep +
                       "' refused: the name is taken there\nzelvo-cli: cannot move '" + (dir / "missing") +
                       "': no such file or folder\n");
  EXPECT_EQ(ReadFile(dir / "dst/taken.txt"), "theirs");
  EXPECT_EQ(ReadFile(dir / "taken.txt"), "mine");
  EXPECT_EQ(ReadFile(dir / "dst/sub/in.txt"), "in");
  EXPECT_FALSE(fs::Exists(dir / "a.txt"));

  // dst now holds sub, so moving dst into dst/sub is a folder going into its own subfolder.
  const CliResult into = RunCli({"move", dir / "dst", "--into", dir / "dst/sub"});
  EXPECT_EQ(into.code, 1);
  EXPECT_NE(into.err.find("refused: the target lies inside it"), std::string::npos) << into.err;
  // Without --into, move is a usage error with exit 2.
  EXPECT_EQ(RunCli({"move", dir / "taken.txt"}).code, 2);
}

TEST(CliDelete, FilesAndFoldersWithTheirStatusTexts) {
  TempDir dir;
  WriteFile(dir / "a.txt", "a");
  WriteFile(dir / "tree/.hidden/h.txt", "h");
  WriteFile(dir / "tree/ro.txt", "r");
  // The tree also holds a read-only file and a hidden folder. Deleting the tree must still succeed
  // with exit 0.
  ASSERT_TRUE(fs::SetAttributes(dir / "tree/ro.txt", fs::kAttrReadOnly));
  WriteFile(dir / "keep.txt", "k");

  const CliResult r = RunCli({"delete", dir / "a.txt", dir / "tree"});
  EXPECT_EQ(r.code, 0) << r.err;
  // The file and folder status texts differ in colon spacing, "!" and trailing blanks, so the
  // whole output is compared exactly.
  EXPECT_EQ(r.out,
            "删除文件: " + (dir / "a.txt") + " 成功 \n" + "删除文件夹:" + (dir / "tree") + " 成功! \n");
  EXPECT_FALSE(fs::Exists(dir / "a.txt"));
  EXPECT_FALSE(fs::Exists(dir / "tree"));
  EXPECT_EQ(ReadFile(dir / "keep.txt"), "k");
}

TEST(CliDelete, AMissingPathIsAFailureAndTheOthersStillGo) {
  TempDir dir;
  WriteFile(dir / "a.txt", "a");
  // The missing path comes first and fails, but a.txt after it is still deleted. Delete with no
  // paths at all is a usage error.
  const CliResult r = RunCli({"delete", dir / "missing", dir / "a.txt"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot delete '" + (dir / "missing") + "': no such file or folder"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::Exists(dir / "a.txt"));
  EXPECT_EQ(RunCli({"delete"}).code, 2);
}

// The root test behind delete's refusal of a whole file system (never tried on a real root).
TEST(CliDelete, FileSystemRootsAreRecognised) {
  TempDir dir;
  MakeDirs(dir / "sub");
  // Taking the first character of the program folder on POSIX, or its first three on Windows,
  // gives "/" or a drive like "C:\" without naming either.
  const std::string root = fs::ProgramFolder().substr(0, kPathSep == '/' ? 1 : 3);  // "/" or a drive
  EXPECT_TRUE(cli::IsFileSystemRoot(root)) << root;
  EXPECT_FALSE(cli::IsFileSystemRoot(dir.Path()));
  EXPECT_FALSE(cli::IsFileSystemRoot(dir / "sub"));
  EXPECT_FALSE(cli::IsFileSystemRoot(dir / "missing"));
  // A typed root reaches the test as the resolved path that delete works on.
  EXPECT_TRUE(cli::IsFileSystemRoot(dir.Path() + kPathSep + ".." + kPathSep + ".." + kPathSep + ".." +
                                    kPathSep + ".." + kPathSep + ".." + kPathSep + ".." + kPathSep + ".." +
                                    kPathSep + ".." + kPathSep + ".." + kPathSep + ".."));
}

#ifndef _WIN32
TEST(CliDelete, ALinkToAFolderLosesOnlyItself) {
  TempDir dir;
  WriteFile(dir / "outside/precious.txt", "p");
  MakeDirs(dir / "tree");
  // The link points at outside. Deleting it, alone or as part of tree, removes only the link and
  // never what it points to.
  ASSERT_TRUE(fs::CreateSymlink(dir / "outside", dir / "tree/link", true));
  CliResult r = RunCli({"delete", dir / "tree/link"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::Exists(dir / "tree/link"));
  EXPECT_EQ(ReadFile(dir / "outside/precious.txt"), "p");

  // The link is made again, since the first delete removed it.
  ASSERT_TRUE(fs::CreateSymlink(dir / "outside", dir / "tree/link", true));
  r = RunCli({"delete", dir / "tree"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::Exists(dir / "tree"));
  EXPECT_EQ(ReadFile(dir / "outside/precious.txt"), "p");
}

// ---- trash (POSIX: under Wine the Recycle Bin is the host's own trash, tested on its own) ----

TEST(CliTrash, FilesFoldersAndLinksGoToTheTrashWithTheirStatusTexts) {
  TempDir dir;
  // XDG_DATA_HOME points the trash at dir/data, so trashed entries land in data/Trash/files.
  const EnvVar data("XDG_DATA_HOME", dir / "data");
  WriteFile(dir / "a.txt", "a");
  WriteFile(dir / "tree/sub/b.txt", "b");
  WriteFile(dir / "outside/precious.txt", "p");
  ASSERT_TRUE(fs::CreateSymlink(dir / "outside", dir / "link", true));
  // tree/ is given with a trailing separator but reported without it. The link goes to the trash
  // as a link.
  const CliResult r = RunCli({"trash", dir / "a.txt", dir / "tree/", dir / "link"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "移到回收站: " + (dir / "a.txt") + " 成功\n" + "移到回收站: " + (dir / "tree") +
                       " 成功\n" + "移到回收站: " + (dir / "link") + " 成功\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFile(dir / "data/Trash/files/a.txt"), "a");
  EXPECT_EQ(ReadFile(dir / "data/Trash/files/tree/sub/b.txt"), "b");
  std::string target;
  // ReadLink succeeding shows the trashed entry is still a link, not a copy of outside.
  EXPECT_TRUE(fs::ReadLink(dir / "data/Trash/files/link", target));
  EXPECT_EQ(ReadFile(dir / "outside/precious.txt"), "p");
  EXPECT_FALSE(fs::Exists(dir / "a.txt"));
  EXPECT_FALSE(fs::Exists(dir / "tree"));
}

// Refused and missing paths fail with their reasons and exit code 1; the other paths still go.
TEST(CliTrash, RefusalsAndMissingPathsFailAndTheOthersStillGo) {
  TempDir dir;
  const EnvVar data("XDG_DATA_HOME", dir / "data");
  const EnvVar home("HOME", dir / "me");
  WriteFile(dir / "me/keep.txt", "k");
  WriteFile(dir / "a.txt", "a");
  // The root, the home folder, the home written as me/. and a missing path each fail with their
  // own error line. a.txt still goes to the trash.
  const CliResult r = RunCli({"trash", "/", dir / "me", dir / "me/.", dir / "missing", dir / "a.txt"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot trash '/': "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("cannot trash '" + (dir / "me") + "': "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("cannot trash '" + (dir / "me/.") + "': "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("cannot trash '" + (dir / "missing") + "': no such file or folder"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "移到回收站: " + (dir / "a.txt") + " 成功\n");
  EXPECT_EQ(ReadFile(dir / "me/keep.txt"), "k");
  EXPECT_EQ(ReadFile(dir / "data/Trash/files/a.txt"), "a");
  // Trash with no paths is a usage error.
  EXPECT_EQ(RunCli({"trash"}).code, 2);
}

// Where no trash can take a path it is left as it is, the reason and the way to delete it for
// good are named, and the exit code is 1: never a silent permanent delete.
TEST(CliTrash, NoTrashOnItsFileSystemLeavesThePathAndSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  TempDir dir;
  const EnvVar data("XDG_DATA_HOME", dir / "data");
  MakeDirs(dir / "mnt");
  if (mount("tmpfs", (dir / "mnt").c_str(), "tmpfs", 0, "size=4m") != 0) GTEST_SKIP() << "no tmpfs here";
  WriteFile(dir / "mnt/keep.txt", "k");
  MakeDirs(dir / "mnt/elsewhere");
  // A small tmpfs gives the file a file system of its own. Its top-level .Trash-<uid> is made a
  // symlink to a sibling folder there, and no trash may take the file.
  ASSERT_TRUE(fs::CreateSymlink("elsewhere", dir / ("mnt/.Trash-" + std::to_string(geteuid())), true));
  const CliResult r = RunCli({"trash", dir / "mnt/keep.txt"});
  // The file is read before the detaching unmount, because after it dir/mnt no longer shows the
  // tmpfs.
  const std::string kept = ReadFile(dir / "mnt/keep.txt");
  umount2((dir / "mnt").c_str(), MNT_DETACH);
  EXPECT_EQ(kept, "k");
  EXPECT_EQ(r.code, 1);
  // The status line uses the failure text. The error names the path, says it is left as it is, and
  // names the command that deletes it for good.
  EXPECT_EQ(r.out, "移到回收站: " + (dir / "mnt/keep.txt") + " 失败!\n");
  EXPECT_NE(r.err.find("no trash can take '" + (dir / "mnt/keep.txt") + "'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("left as it is ('zelvo-cli delete' deletes it for good)"), std::string::npos) << r.err;
}
#endif

}  // namespace
}  // namespace zelvo::test
