// Names that the ordinary Windows path rules would change: "x." and "x " lose their trailing
// dot or blank there and so reach their twin "x". Each operation must act on the entry it was
// given and leave every twin byte-identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "ExactFiles.h"
#include "browser/ScanFolder.h"
#include "browser/ScanLine.h"
#include "cache/DeleteDirectory.h"
#include "fileops/FolderCopy.h"
#include "fileops/FolderDelete.h"
#include "fileops/PasteEntry.h"
#include "finder/FindMaxFiles.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;
namespace exact = test::exact;

// Files and folders whose names differ only in trailing dots and blanks, each with content of
// its own length.
void MakeTwins(const std::string& root) {
  exact::MakeDir(root);
  exact::Write(root + "\\x", "1");
  exact::Write(root + "\\x.", "22");
  exact::Write(root + "\\x ", "333");
  exact::Write(root + "\\x..", "4444");
  exact::MakeDir(root + "\\d");
  exact::Write(root + "\\d\\keep.txt", "d keep");
  exact::MakeDir(root + "\\d.");
  exact::Write(root + "\\d.\\a.txt", "d. a");
  exact::MakeDir(root + "\\d.\\inner.");
  exact::Write(root + "\\d.\\inner.\\b ", "deep b");
  exact::MakeDir(root + "\\d ");
  exact::Write(root + "\\d \\c.txt", "d blank c");
}

// The snapshot without the entry `name` and what lies below it.
std::vector<std::string> Without(std::vector<std::string> lines, const std::string& name) {
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [&](const std::string& line) {
                               const std::string path = line.substr(2);
                               return path == name + "/" || path.rfind(name + "/", 0) == 0 ||
                                      path.rfind(name + " = ", 0) == 0;
                             }),
              lines.end());
  return lines;
}

TEST(ExactNames, TheListingShowsEachTwinWithItsOwnSize) {
  TempDir tmp;
  const std::string root = tmp / "twins";
  MakeTwins(root);

  std::map<std::string, uint64_t> sizes;
  fs::DirReader reader(root);
  while (reader.Next()) {
    fs::EntryInfo info;
    ASSERT_TRUE(reader.Stat(info, false)) << reader.Name();
    sizes[reader.Name()] = info.IsDirectory() ? 99 : info.size;
  }
  EXPECT_EQ(sizes, (std::map<std::string, uint64_t>{
                       {"x", 1}, {"x.", 2}, {"x ", 3}, {"x..", 4}, {"d", 99}, {"d.", 99}, {"d ", 99}}));

  std::set<std::string> files;
  ForEachLine(ScanFolder(root + "\\"), [&](std::string_view line) {
    const ScanLine l = SplitScanLine(line);
    if (l.kind == kFileMark)
      files.insert(std::string(SizeField(l.rest)) + "|" + std::string(NameField(l.rest)));
  });
  EXPECT_EQ(files, (std::set<std::string>{"1|x", "2|x.", "3|x ", "4|x.."}));

  // A folder whose own name ends in a dot is listed as itself, not as its twin.
  EXPECT_NE(ScanFolder(root + "\\d.\\").find("|a.txt"), std::string::npos);
  EXPECT_EQ(ScanFolder(root + "\\d.\\").find("keep.txt"), std::string::npos);
}

TEST(ExactNames, DeletingAnEntryLeavesItsTwins) {
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> remove;
  };
  const Case cases[] = {
      {"x.", [](const std::string& p) { return fs::DeleteFile(p); }},
      {"x ", [](const std::string& p) { return fs::DeleteFile(p); }},
      {"x..", [](const std::string& p) { return DeleteListedFile(p); }},
      {"x.", [](const std::string& p) { return DeleteListedFile(p); }},
      {"d.", [](const std::string& p) { return DeleteFolderTree(p); }},
      {"d ", [](const std::string& p) { return DeleteFolderTree(p + "\\"); }},
  };
  for (const Case& c : cases) {
    TempDir tmp;
    const std::string root = tmp / "twins";
    MakeTwins(root);
    const auto before = exact::Snapshot(root);
    EXPECT_TRUE(c.remove(root + "\\" + c.name)) << "'" << c.name << "'";
    EXPECT_EQ(exact::Snapshot(root), Without(before, c.name)) << "'" << c.name << "'";
  }
}

TEST(ExactNames, CopiesKeepEachTwinApart) {
  TempDir tmp;
  const std::string root = tmp / "twins";
  MakeTwins(root);
  const auto before = exact::Snapshot(root);

  // The whole folder: every twin arrives with its own content.
  TreeCopyReport report;
  CopyFolderTree(root, tmp / "all", report);
  EXPECT_EQ(exact::Snapshot(tmp / "all"), before);
  EXPECT_EQ(report.failedFiles, 0u);

  // One twin folder and one twin file, pasted into an empty folder.
  exact::MakeDir(tmp / "into");
  const PasteEntryResult folder = PasteEntry(root + "\\d.\\", tmp / "into\\");
  EXPECT_TRUE(folder.ok);
  EXPECT_EQ(folder.target, tmp / "into\\d.\\");
  const PasteEntryResult file = PasteEntry(root + "\\x ", tmp / "into\\");
  EXPECT_TRUE(file.ok);
  EXPECT_EQ(file.target, tmp / "into\\x ");
  EXPECT_EQ(exact::Snapshot(tmp / "into"),
            (std::vector<std::string>{"d d./", "d d./inner./", "f d./a.txt = d. a", "f d./inner./b  = deep b",
                                      "f x  = 333"}));
  // A second paste of "x." next to its twins takes a numbered name of its own.
  const PasteEntryResult again = PasteEntry(root + "\\x.", root + "\\");
  EXPECT_TRUE(again.ok);
  EXPECT_EQ(exact::Read(root + "\\复件(1)x."), "22");
  EXPECT_EQ(Without(exact::Snapshot(root), "复件(1)x."), before);
}

TEST(ExactNames, EmptyingAFolderWithATwinNameLeavesTheTwin) {
  TempDir tmp;
  const std::string root = tmp / "twins";
  MakeTwins(root);
  const auto before = exact::Snapshot(root);
  ASSERT_EQ(WhyRefused(root + "\\d."), CacheRefusal::None);
  EXPECT_TRUE(DeleteDirectory(root + "\\d."));
  std::vector<std::string> expected = Without(before, "d.");
  expected.push_back("d d./");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(exact::Snapshot(root), expected);
}

TEST(ExactNames, TheLargeFileSearchNamesEachTwin) {
  TempDir tmp;
  const std::string root = tmp / "twins";
  MakeTwins(root);
  NoFindMaxFilesEvents events;
  std::set<std::string> found;
  for (const std::string& line : FindMaxFiles(root, kAnyExtension, 0, events))
    found.insert(line.substr(line.find('|') + 1));
  EXPECT_EQ(found, (std::set<std::string>{root + "\\x", root + "\\x.", root + "\\x ", root + "\\x..",
                                          root + "\\d\\keep.txt", root + "\\d.\\a.txt",
                                          root + "\\d.\\inner.\\b ", root + "\\d \\c.txt"}));
}

}  // namespace
}  // namespace zelvo
