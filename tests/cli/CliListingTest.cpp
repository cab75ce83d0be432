// The listing commands of zelvo-cli on real temporary folders: output, exit code, and the
// folder afterwards.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <set>

#include "browser/ScanFolder.h"
#include "cli/CliRun.h"
#include "platform/Fs.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zelvo::test {
namespace {

class CliListing : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDirs(dir / "sub");
    WriteFile(dir / "photo", std::string("\xFF\xD8\xFF\xE0", 4));
    WriteFile(dir / "notes.txt", "hello");
    WriteFile(dir / "sub/deep.bin", std::string(3 * 1048576, 'x'));
    MakeSparseFile(dir / "big.iso", 5ull << 30);
    for (const char* name : {"photo", "notes.txt", "big.iso", "sub/deep.bin"})
      SetMTime(dir / name, 1331024820);
  }
  TempDir dir;
};

TEST_F(CliListing, ScanPrintsTheScanLinesOfTheWindow) {
  const CliResult r = RunCli({"scan", dir.Path()});
  EXPECT_EQ(r.code, 0) << r.err;
  std::string expected;
  for (const std::string& line : Lines(ScanFolder(dir.Slash()))) {
    std::string l = line;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    expected += l + "\n";
  }
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.out.rfind("*", 0), 0u) << "folders come first";
}

TEST_F(CliListing, ScanJsonParsesBackWithNumbersAndIsoTimes) {
  const CliResult r = RunCli({"scan", dir.Path(), "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind(R"({"kind":"folder","name":"sub","time":")", 0), 0u) << lines[0];
  bool sawBig = false;
  for (const std::string& l : lines) {
    if (l.find(R"("name":"big.iso")") == std::string::npos) continue;
    sawBig = true;
    EXPECT_NE(l.find(R"("size":5368709120)"), std::string::npos) << l;
    EXPECT_NE(l.find(R"("kind":"file")"), std::string::npos) << l;
  }
  EXPECT_TRUE(sawBig);
  // Every time is ISO 8601: yyyy-mm-ddThh:nn.
  for (const std::string& l : lines) {
    const auto at = l.find(R"("time":")");
    ASSERT_NE(at, std::string::npos);
    const std::string t = l.substr(at + 8, 16);
    EXPECT_EQ(t[4], '-');
    EXPECT_EQ(t[10], 'T');
    EXPECT_EQ(t[13], ':');
  }
}

TEST_F(CliListing, LargeFindsFilesAtAnyDepthInWalkOrder) {
  const CliResult r = RunCli({"large", dir.Path(), "--min-mb", "3"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  for (const std::string& l : lines) EXPECT_EQ(l[0], '\\');
  EXPECT_NE(r.out.find("5,120|" + dir.Slash() + "big.iso"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("3|" + (dir / "sub/deep.bin")), std::string::npos) << r.out;
}

// --summary sums the found files per extension; --csv writes them as CSV for programs (no
// byte-order mark), with exact bytes and times to the second.
TEST_F(CliListing, LargeSummaryAndCsv) {
  WriteFile(dir / "sub/more.ISO", std::string(1048576, 'y'));
  CliResult r = RunCli({"large", dir.Path(), "--min-mb", "1", "--summary"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0].rfind("EXTENSION", 0), 0u) << r.out;
  EXPECT_EQ(lines[1].rfind(".iso ", 0), 0u) << r.out;
  EXPECT_NE(lines[1].find(" 2 "), std::string::npos) << r.out;
  EXPECT_NE(lines[1].find("5,369,757,696"), std::string::npos) << r.out;
  EXPECT_NE(lines[1].find("99.9%"), std::string::npos) << r.out;
  EXPECT_EQ(lines[2].rfind(".bin ", 0), 0u) << r.out;

  r = RunCli({"large", dir.Path(), "--min-mb", "1", "--summary", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(lines[1], R"({"extension":".bin","files":1,"size":3145728,"share":"0.1%"})");

  r = RunCli({"large", dir.Path(), "--min-mb", "3", "--csv"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string time = r.out.substr(r.out.find(",5368709120,") + 12, 19);
  EXPECT_EQ(time.substr(0, 10), "2012-03-06") << r.out;
  EXPECT_EQ(time[13], ':');
  EXPECT_EQ(time[16], ':');
  EXPECT_EQ(r.out.rfind("name,size,time,path\r\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nbig.iso,5368709120," + time + "," + (dir / "big.iso") + "\r\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\ndeep.bin,3145728," + time + "," + (dir / "sub/deep.bin") + "\r\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Lines(r.out).size(), 3u) << r.out;
  EXPECT_EQ(RunCli({"large", dir.Path(), "--min-mb", "1", "--csv", "--json"}).code, 2);
}

// --exclude (repeatable) leaves out files and whole folders by name; a pattern is a name, never a
// path; without a value it is a usage error.
TEST_F(CliListing, LargeLeavesOutExcludedNames) {
  struct Case {
    std::vector<std::string> options;
    std::size_t lines;
  };
  const Case cases[] = {
      {{}, 2},
      {{"--exclude", "sub"}, 1},
      {{"--exclude", "*.iso", "--exclude", "s?b"}, 0},
      {{"--exclude", "deep.bin"}, 1},
      {{"--exclude", dir / "sub"}, 2},  // a path matches no name
      {{"--one-file-system"}, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"large", dir.Path(), "--min-mb", "3"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), c.lines) << r.out;
  }
  EXPECT_EQ(RunCli({"large", dir.Path(), "--min-mb", "3", "--exclude"}).code, 2);
}

TEST_F(CliListing, LargeFiltersByExtensionAndPrintsTablesAndJson) {
  CliResult r = RunCli({"large", dir.Path(), "--min-mb", "0", "--ext", ".ISO", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  EXPECT_NE(lines[0].find(R"("name":"big.iso","mb":5120)"), std::string::npos) << lines[0];

  r = RunCli({"large", dir.Path(), "--min-mb", "1", "--table"});
  ASSERT_EQ(r.code, 0) << r.err;
  lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0].rfind("NAME", 0), 0u);
  // Columns line up: every row has its path where the header has "PATH".
  const auto pathColumn = lines[0].find("PATH");
  EXPECT_EQ(lines[1].find(dir.Path()), pathColumn) << r.out;
  EXPECT_EQ(lines[2].find(dir.Path()), pathColumn) << r.out;
}

// The JSON of every listing comes from the walk's records: exact sizes in bytes and local times
// to the second, whatever the window's lines round.
TEST_F(CliListing, JsonCarriesExactSizesAndTimesToTheSecond) {
  MakeSparseFile(dir / "half.bin", 1572864);  // 1.5 MiB: "2" MB in the window's line
  SetMTime(dir / "half.bin", 1331024833);     // 13 seconds past the minute, in any zone
  const auto timeOf = [](const std::string& line) {
    const auto at = line.find(R"("time":")");
    return at == std::string::npos ? std::string() : line.substr(at + 8, line.find('"', at + 8) - at - 8);
  };
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"large", dir.Path(), "--min-mb", "1", "--json"},
        {"scan", dir.Path(), "--json"},
        {"types", dir.Path(), "--json"}}) {
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.code, 0) << args[0] << r.err;
    bool sawHalf = false;
    for (const std::string& l : Lines(r.out)) {
      const std::string t = timeOf(l);
      ASSERT_EQ(t.size(), 19u) << args[0] << ": " << l;
      EXPECT_EQ(t.substr(4, 1) + t.substr(7, 1) + t.substr(10, 1) + t.substr(13, 1) + t.substr(16, 1),
                "--T::")
          << l;
      if (l.find(R"("name":"half.bin")") == std::string::npos) continue;
      sawHalf = true;
      EXPECT_EQ(t.substr(17), "13") << l;
      EXPECT_NE(l.find(R"("size":1572864)"), std::string::npos) << l;
      if (args[0] == "large") {
        EXPECT_NE(l.find(R"("mb":2,"size":1572864)"), std::string::npos) << l;
      }
    }
    EXPECT_TRUE(sawHalf) << args[0] << "\n" << r.out;
  }
}

TEST_F(CliListing, TypesAndRepair) {
  CliResult r = RunCli({"types", dir.Path(), "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(R"("name":"photo","size":4)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("type":"jpg")"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(R"("name":"sub")"), std::string::npos) << "folders are not typed";

  r = RunCli({"repair", dir.Path(), "--dry-run"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("planned: " + (dir / "photo") + " -> " + (dir / "photo.jpg")), std::string::npos)
      << r.out;
  EXPECT_EQ(ReadFile(dir / "photo").size(), 4u) << "a dry run renames nothing";

  r = RunCli({"repair", dir.Path()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("renamed: " + (dir / "photo") + " -> " + (dir / "photo.jpg")), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("kept: " + (dir / "notes.txt")), std::string::npos) << r.out;
  EXPECT_EQ(ReadFile(dir / "photo.jpg").size(), 4u);

  // A second repair finds nothing left to do.
  r = RunCli({"repair", dir.Path()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.find("renamed:"), std::string::npos) << r.out;
}

TEST_F(CliListing, RepairNeverOverwritesAnExistingTarget) {
  WriteFile(dir / "photo.jpg", "keep me");
  const CliResult r = RunCli({"repair", dir.Path(), "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(R"("outcome":"kept","reason":")"), std::string::npos) << r.out;
  EXPECT_EQ(ReadFile(dir / "photo.jpg"), "keep me");
  EXPECT_EQ(ReadFile(dir / "photo").size(), 4u);
}

#ifndef _WIN32
// A name holding a line break has no line in the window's listing, but the command line lists
// it from the records: scan and large name the same files.
TEST(CliRecords, ScanAndLargeListTheSameFiles) {
  TempDir dir;
  for (const char* name : {"plain", "two\r\nlines", "only\nnewline", "tab\tname"}) WriteFile(dir / name, "x");
  MakeDirs(dir / "empty folder");
  const auto fileNames = [](const CliResult& r) {
    std::set<std::string> names;
    for (const std::string& l : Lines(r.out)) {
      if (l.find(R"("kind":"folder")") != std::string::npos) continue;
      const auto at = l.find(R"("name":")") + 8;
      names.insert(l.substr(at, l.find('"', at) - at));
    }
    return names;
  };
  const CliResult scan = RunCli({"scan", dir.Path(), "--json"});
  const CliResult large = RunCli({"large", dir.Path(), "--min-mb", "0", "--json"});
  ASSERT_EQ(scan.code, 0) << scan.err;
  ASSERT_EQ(large.code, 0) << large.err;
  const std::set<std::string> expected = {"plain", R"(two\r\nlines)", R"(only\nnewline)", R"(tab\tname)"};
  EXPECT_EQ(fileNames(scan), expected) << scan.out;
  EXPECT_EQ(fileNames(large), expected) << large.out;
}

// With ZELVO_LOG=debug (or Qt's rules naming the category), what a command passes over on
// purpose (here a subfolder it may not read) is told on standard error, behind its category;
// otherwise nothing is.
TEST(CliLog, ZelvoLogShowsWhatWasPassedOver) {
  TempDir dir;
  WriteFile(dir / "open/one.txt", "1");
  WriteFile(dir / "locked/two.txt", "2");
  chmod(dir.Path().c_str(), 0755);
  const std::string locked = dir / "locked";
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  // Each setting in turn: standard error of the walk, after its exit code.
  const std::string report = RunUnprivileged([&] {
    std::string out;
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"ZELVO_LOG", "debug"},
                                      {"QT_LOGGING_RULES", "zelvo.*.debug=true;zelvo.cache.debug=false"},
                                      {"QT_LOGGING_RULES", "zelvo.finder.debug=false"},
                                      {"ZELVO_LOG", "cache,fileops"}}) {
      setenv(name, value, 1);
      const CliResult r = RunCli({"large", dir.Path(), "--min-mb", "0"});
      unsetenv(name);
      out += std::to_string(r.code) + "\n" + r.err + "--\n";
    }
    return out;
  });
  chmod(locked.c_str(), 0755);
  const std::string line = "zelvo.finder: skipped folder '" + locked + "/': " + fs::ErrorText(EACCES) + "\n";
  // The failure itself is reported whatever the log setting; the log line only where it is on.
  const std::string failure =
      "zelvo-cli: cannot read folder '" + locked + "': " + fs::ErrorText(EACCES) + "\n";
  EXPECT_EQ(report, "1\n" + line + failure + "--\n1\n" + line + failure + "--\n1\n" + failure + "--\n1\n" +
                        failure + "--\n");
}

// Runs the commands as an ordinary user (see RunUnprivileged) and gives back, per command, its
// exit code, whether anything was written to standard output, and its standard error.
std::string RunCommandsUnprivileged(const std::vector<std::vector<std::string>>& commands) {
  return RunUnprivileged([&] {
    std::string report;
    for (const auto& args : commands) {
      const CliResult r = RunCli(args);
      report += args[0] + " " + std::to_string(r.code) + (r.out.empty() ? " quiet " : " output ") + r.err;
    }
    return report;
  });
}

// A folder that cannot be listed is a failure naming it, not an empty success.
TEST(CliUnreadableFolder, IsAFailureNamingTheFolder) {
  TempDir dir;
  WriteFile(dir / "locked/photo", std::string("\xFF\xD8\xFF\xE0", 4));
  chmod(dir.Path().c_str(), 0755);
  const std::string locked = dir / "locked";
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  const std::string report = RunCommandsUnprivileged(
      {{"scan", locked}, {"large", locked, "--min-mb", "0"}, {"types", locked}, {"repair", locked}});
  chmod(locked.c_str(), 0755);
  for (const char* command : {"scan", "large", "types", "repair"}) {
    const std::string expected =
        std::string(command) + " 1 quiet zelvo-cli: cannot read folder '" + locked + "': Permission denied\n";
    EXPECT_NE(report.find(expected), std::string::npos) << command << "\n" << report;
  }
  EXPECT_EQ(ReadFile(locked + "/photo").size(), 4u);  // the repair renamed nothing
}

// Runs one command as an ordinary user and gives back its result.
CliResult RunCliUnprivileged(const std::vector<std::string>& args) {
  const std::string packed = RunUnprivileged([&] {
    const CliResult r = RunCli(args);
    return std::to_string(r.code) + '\x1f' + r.out + '\x1f' + r.err;
  });
  CliResult r;
  const std::size_t first = packed.find('\x1f');
  const std::size_t second = packed.find('\x1f', first + 1);
  if (first == std::string::npos || second == std::string::npos) {
    r.err = packed;
    return r;
  }
  r.code = std::stoi(packed.substr(0, first));
  r.out = packed.substr(first + 1, second - first - 1);
  r.err = packed.substr(second + 1);
  return r;
}

// A folder that cannot be read part way through a walk, or whose entries cannot be examined
// after it was opened, is named with the reason on standard error; everything else is still
// listed, and the exit code says that the listing is not complete.
TEST(CliUnreadableFolder, PartWayIsAFailureNamingTheFolderAndTheRestIsListed) {
  TempDir dir;
  const std::string mb(1048576, 'x');
  for (const char* name : {"a/one.bin", "locked/hidden.bin", "noexec/inside.bin", "z/two.bin", "top.bin"})
    WriteFile(dir / name, mb);
  chmod(dir.Path().c_str(), 0755);
  const std::string locked = dir / "locked", noexec = dir / "noexec";
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  ASSERT_EQ(chmod(noexec.c_str(), 0444), 0);  // names can be read, entries not examined
  const std::string deniedLocked = "zelvo-cli: cannot read folder '" + locked + "': Permission denied\n";
  const std::string deniedNoexec = "zelvo-cli: cannot read folder '" + noexec + "': Permission denied\n";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> listed;
    std::string err;
  };
  const Case cases[] = {
      {{"large", dir.Path(), "--min-mb", "1"},
       {dir / "a/one.bin", dir / "z/two.bin", dir / "top.bin"},
       // In walk order, whichever of the two comes first.
       ""},
      {{"large", dir.Path(), "--min-mb", "1", "--json"}, {dir / "a/one.bin", dir / "z/two.bin"}, ""},
      {{"scan", noexec}, {}, deniedNoexec},
      {{"types", noexec}, {}, deniedNoexec},
      {{"types", noexec, "--json"}, {}, deniedNoexec},
  };
  for (const Case& c : cases) {
    const std::string what = testing::PrintToString(c.args);
    const CliResult r = RunCliUnprivileged(c.args);
    EXPECT_EQ(r.code, 1) << what << "\n" << r.err;
    for (const std::string& path : c.listed)
      EXPECT_NE(r.out.find(path), std::string::npos) << what << "\n" << r.out;
    EXPECT_EQ(r.out.find("hidden.bin"), std::string::npos) << what;
    EXPECT_EQ(r.out.find("inside.bin"), std::string::npos) << what;
    if (c.args[0] == "large") {
      EXPECT_TRUE(r.err == deniedLocked + deniedNoexec || r.err == deniedNoexec + deniedLocked)
          << what << "\n"
          << r.err;
    } else {
      EXPECT_EQ(r.err, c.err) << what;
    }
  }
  chmod(locked.c_str(), 0755);
  chmod(noexec.c_str(), 0755);
}

// A rename or delete that the system refuses is a failure with a line on standard error.
TEST(CliRefusedChanges, AreFailuresNamingThePath) {
  TempDir dir;
  const std::string kept = dir / "kept";
  WriteFile(kept + "/photo", std::string("\xFF\xD8\xFF\xE0", 4));
  WriteFile(kept + "/notes.txt", "n");
  chmod(dir.Path().c_str(), 0755);
  ASSERT_EQ(chmod(kept.c_str(), 0555), 0);  // readable, but nobody else may rename or delete in it
  const std::string report =
      RunCommandsUnprivileged({{"repair", kept}, {"delete", kept + "/notes.txt"}, {"delete", kept}});
  chmod(kept.c_str(), 0755);
  EXPECT_NE(report.find("repair 1 output zelvo-cli: cannot rename '" + kept + "/photo': "), std::string::npos)
      << report;
  // A file, and for a folder the first entry inside that stayed, with the system's reason.
  const std::string deleteLine = "delete 1 output zelvo-cli: deleting '" + kept;
  const auto first = report.find(deleteLine + "/notes.txt' failed: Permission denied\n");
  EXPECT_NE(first, std::string::npos) << report;
  EXPECT_TRUE(report.find(deleteLine + "/notes.txt' failed: Permission denied\n", first + 1) !=
                  std::string::npos ||
              report.find(deleteLine + "/photo' failed: Permission denied\n") != std::string::npos)
      << report;
  EXPECT_EQ(ReadFile(kept + "/photo").size(), 4u);
  EXPECT_EQ(ReadFile(kept + "/notes.txt"), "n");
}
#endif

struct UsageCase {
  std::vector<std::string> args;
  int code;
  std::string errorPart;
};

TEST(CliUsage, BadInputGetsAClearMessageAndTheRightExitCode) {
  TempDir dir;
  WriteFile(dir / "file.txt", "x");
  const std::string missing = dir / "missing";
  const UsageCase cases[] = {
      {{}, 2, "Usage: zelvo-cli COMMAND"},
      {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
      {{"scan"}, 2, "expected one FOLDER"},
      {{"scan", missing}, 1, "cannot read folder '" + missing + "'"},
      {{"scan", dir / "file.txt"}, 1, "not a folder"},
      {{"large", dir.Path()}, 2, "--min-mb N is required"},
      {{"large", dir.Path(), "--min-mb", "12x"}, 2, "'12x' is not a valid integer value"},
      {{"large", dir.Path(), "--min-mb", "99999999999"}, 2, "'99999999999' is not a valid integer value"},
      {{"large", dir.Path(), "--min-mb", "1", "--ext", "iso"}, 2, "--ext takes an extension"},
      {{"types", dir.Path(), "--bogus"}, 2, "unknown option --bogus"},
      {{"caches", dir.Path()}, 2, "caches takes no FOLDER"},
  };
  for (const UsageCase& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.code, c.code) << testing::PrintToString(c.args);
    EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << testing::PrintToString(c.args);
  }
}

TEST(CliUsage, HelpForTheProgramAndEachCommand) {
  CliResult r = RunCli({"--help"});
  EXPECT_EQ(r.code, 0);
  for (const char* name : {"scan", "large", "types", "repair", "caches"})
    EXPECT_NE(r.out.find(std::string("  ") + name), std::string::npos) << name;
  r = RunCli({"large", "--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("Usage: zelvo-cli large FOLDER --min-mb N", 0), 0u) << r.out;
}

}  // namespace
}  // namespace zelvo::test
