// After "--" every word given to zelvo-cli is a path, for every command, even one that looks like
// an option ("--help", "--json", "--into"): the commands run inside a real temporary folder that
// holds entries of such names.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/CliRun.h"
#include "common/Deletable.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include <direct.h>
#else
#include <unistd.h>
#endif

namespace zelvo::test {
namespace {

// Makes `folder` the current directory for the life of the object.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) {
    EXPECT_TRUE(fs::RealPath(".", before_));
    Change(folder);
  }
  ~InFolder() { Change(before_); }

 private:
  static void Change(const std::string& folder) {
#ifdef _WIN32
    EXPECT_EQ(_chdir(folder.c_str()), 0) << folder;
#else
    EXPECT_EQ(chdir(folder.c_str()), 0) << folder;
#endif
  }
  std::string before_;
};

struct PathWordCase {
  std::vector<std::string> args;
  int code;
  std::string outPart;            // "" when standard output must be empty
  std::string errPart;            // "" when standard error must be empty
  std::vector<std::string> gone;  // entries that the command removes
};

TEST(CliPathWords, AfterTheEndOfOptionsEveryWordIsAPath) {
  TempDir dir;
  const InFolder here(dir.Path());
  const std::vector<std::string> entries = {"--help",     "--json/x.txt", "--table/big.bin", "--into",
                                            "dest/.keep", "-h",           "--dry-run/photo"};
  const auto makeAll = [&] {
    for (const std::string& e : entries)
      if (!fs::Exists(dir / e)) WriteFile(dir / e, e == "--table/big.bin" ? std::string(1048576, 'b') : "x");
  };
  const PathWordCase cases[] = {
      // delete: the file named "--help" goes, no help is printed.
      {{"delete", "--", "--help"}, 0, "删除文件: ", "", {"--help"}},
      {{"delete", "--", "-h", "--into"}, 0, "删除文件: ", "", {"-h", "--into"}},
      {{"delete", "--", "--json"}, 0, "删除文件夹:", "", {"--json"}},
      // A missing path of such a name is a missing path, not a request for help.
      {{"delete", "--", "--missing"}, 1, "", "cannot delete '--missing': no such file or folder", {}},
      // copy: the options come before "--"; after it "--into" is a source, so none is given.
      {{"copy", "--into", "dest", "--", "--help", "--into"}, 0, "粘贴文件: ", "", {}},
      {{"copy", "--", "--help", "--into", "dest"}, 2, "", "--into FOLDER is required", {}},
      // The listings read the folder of that name.
      {{"scan", "--", "--json"}, 0, "x.txt", "", {}},
      {{"large", "--min-mb", "1", "--", "--table"}, 0, "big.bin", "", {}},
      {{"types", "--", "--json"}, 0, "x.txt", "", {}},
      {{"repair", "--dry-run", "--", "--dry-run"}, 0, "photo", "", {}},
  };
  for (const PathWordCase& c : cases) {
    makeAll();
    const std::string what = testing::PrintToString(c.args);
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.code, c.code) << what << "\n" << r.err;
    EXPECT_EQ(r.out.find("Usage:"), std::string::npos) << what << "\n" << r.out;
    if (c.outPart.empty())
      EXPECT_EQ(r.out, "") << what;
    else
      EXPECT_NE(r.out.find(c.outPart), std::string::npos) << what << "\n" << r.out;
    if (c.errPart.empty())
      EXPECT_EQ(r.err, "") << what;
    else
      EXPECT_NE(r.err.find(c.errPart), std::string::npos) << what << "\n" << r.err;
    for (const std::string& e : entries) {
      const std::string top = e.substr(0, e.find('/'));
      const bool expectGone = std::find(c.gone.begin(), c.gone.end(), top) != c.gone.end();
      EXPECT_EQ(fs::Exists(dir / top), !expectGone) << what << ": " << top;
    }
  }
  // The copies made by the copy case, under their own names.
  EXPECT_EQ(ReadFile(dir / "dest/--help"), "x");
  EXPECT_EQ(ReadFile(dir / "dest/--into"), "x");
  // Before "--" the same word still asks for help.
  const CliResult help = RunCli({"delete", "--help", "--", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("Usage: zelvo-cli delete", 0), 0u) << help.out;
  EXPECT_TRUE(fs::Exists(dir / "--help"));
}

// A path whose last part is "." or ".." is refused with its reason before anything is touched;
// the other paths of the same delete still go.
TEST(CliPathWords, DeleteRefusesPathsEndingInDots) {
  TempDir dir;
  WriteFile(dir / "work/sub/keep.txt", "k");
  WriteFile(dir / "work/keep.txt", "k");
  WriteFile(dir / "outside.txt", "o");
#ifndef _WIN32
  ASSERT_TRUE(fs::CreateSymlink(dir / "work/sub", dir / "work/lnk", true));
#endif
  const InFolder here(dir / "work");
  const std::string sep(1, kPathSep);
  std::vector<std::string> refused = {
      ".", "..", "./", "sub/.", "sub/..", "sub" + sep + "." + sep, "../work/.", dir / "work/sub/.."};
#ifndef _WIN32
  refused.push_back("lnk/.");
  refused.push_back("lnk/..");
#else
  refused.push_back("sub/.\\");
#endif
  for (const std::string& typed : refused) {
    WriteFile(dir / "gone.txt", "g");
    const CliResult r = RunCli({"delete", typed, dir / "gone.txt"});
    EXPECT_EQ(r.code, 1) << typed;
    EXPECT_EQ(
        r.err.rfind("zelvo-cli: cannot delete '" + typed + "': " + UndeletableText(Undeletable::DotName), 0),
        0u)
        << typed << "\n"
        << r.err;
    EXPECT_FALSE(fs::Exists(dir / "gone.txt")) << typed << ": the other path still goes";
    EXPECT_EQ(ReadFile(dir / "work/sub/keep.txt"), "k") << typed;
    EXPECT_EQ(ReadFile(dir / "work/keep.txt"), "k") << typed;
    EXPECT_EQ(ReadFile(dir / "outside.txt"), "o") << typed;
  }
  // Names that only contain dots are names.
  WriteFile(dir / "work/..x", "d");
  WriteFile(dir / "work/.hidden", "h");
  const CliResult r = RunCli({"delete", "..x", "./.hidden"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::Exists(dir / "work/..x"));
  EXPECT_FALSE(fs::Exists(dir / "work/.hidden"));
}

}  // namespace
}  // namespace zelvo::test
