// Links made on the host side, met by the walks under Wine. Wine shows a link to a folder as a
// folder with the reparse-point attribute and a link to a file as the file itself, and it opens
// the place a link stands for even when told to open the link: each walk must still tell the
// links, report them, and leave what they point at byte-identical. (Wine cannot remove a host
// link without reaching its target, so there a link stays and is reported.)
#include <gtest/gtest.h>

#include <algorithm>

#include "ExactFiles.h"
#include "cache/DeleteDirectory.h"
#include "fileops/FolderCopy.h"
#include "fileops/FolderDelete.h"
#include "finder/FindMaxFiles.h"
#include "platform/Fs.h"
#include "support/HostLinks.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;
namespace exact = test::exact;

class HostLinks : public ::testing::Test {
 protected:
  // The layout `name`, with the snapshot of its outside folder taken; "" (and a skip) without
  // host links.
  std::string Layout(const std::string& name) {
    const std::string layout = test::HostLinkLayout(name, tmp_.Path());
    if (!layout.empty()) outside_ = exact::Snapshot(layout + "\\outside");
    return layout;
  }
  void ExpectOutsideUntouched(const std::string& layout) {
    EXPECT_EQ(exact::Snapshot(layout + "\\outside"),
              (std::vector<std::string>{"d inner/", "f inner/deep.txt = inner", "f keep.txt = keep"}));
    EXPECT_EQ(exact::Snapshot(layout + "\\outside"), outside_);
    EXPECT_FALSE(fs::GetAttributes(layout + "\\outside\\keep.txt") & fs::kAttrReadOnly);
  }

  TempDir tmp_;
  std::vector<std::string> outside_;
};

TEST_F(HostLinks, ADeleteStopsAtALinkAndNamesIt) {
  const std::string layout = Layout("walk-delete");
  if (layout.empty()) GTEST_SKIP() << "no host links here";
  const DeleteResult r = DeleteFolderTree(layout + "\\tree");
  if (test::UnderWine()) {
    EXPECT_FALSE(r.gone);
    EXPECT_NE(r.reason.find(fs::ErrorText(fs::kErrorIsLink)), std::string::npos) << r.reason;
    EXPECT_TRUE(exact::Exists(layout + "\\tree"));
  } else {
    EXPECT_TRUE(r.gone) << r.reason;
  }
  ExpectOutsideUntouched(layout);
}

TEST_F(HostLinks, APasteReportsBothLinksAndCopiesNothingFromOutside) {
  const std::string layout = Layout("walk-copy");
  if (layout.empty()) GTEST_SKIP() << "no host links here";
  const FolderPasteResult r = PasteFolder(layout + "\\tree\\", layout + "\\into\\");
  ASSERT_EQ(r.status, FolderPasteStatus::Pasted) << r.report.reason;
  const auto copied = exact::Snapshot(layout + "\\into\\tree");
  EXPECT_NE(std::find(copied.begin(), copied.end(), "f a.txt = a"), copied.end());
  EXPECT_NE(std::find(copied.begin(), copied.end(), "f sub/b.txt = b"), copied.end());
  for (const std::string& line : copied) {
    EXPECT_EQ(line.find("keep"), std::string::npos) << line;
    EXPECT_EQ(line.find("inner"), std::string::npos) << line;
  }
  if (test::UnderWine()) {
    // Wine makes no links: both are reported, the one to a file too, though Wine lists it as a
    // plain file.
    std::vector<std::string> skipped = r.report.skippedLinks;
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skipped,
              (std::vector<std::string>{layout + "\\tree\\dirlink", layout + "\\tree\\sub\\filelink"}));
    EXPECT_FALSE(r.report.Complete());
  }
  ExpectOutsideUntouched(layout);
}

TEST_F(HostLinks, TheLargeFileSearchNeitherEntersNorMeasuresThroughALink) {
  const std::string layout = Layout("walk-copy");
  if (layout.empty()) GTEST_SKIP() << "no host links here";
  NoFindMaxFilesEvents events;
  std::vector<std::string> found;
  for (const std::string& line : FindMaxFiles(layout + "\\tree", kAnyExtension, 0, events)) {
    EXPECT_EQ(line.find("dirlink\\"), std::string::npos) << line;
    found.push_back(line.substr(line.find('|') + 1));
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{layout + "\\tree\\a.txt", layout + "\\tree\\sub\\b.txt",
                                             layout + "\\tree\\sub\\filelink"}));
}

TEST_F(HostLinks, EmptyingLeavesWhatTheLinksPointAt) {
  const std::string layout = Layout("walk-empty");
  if (layout.empty()) GTEST_SKIP() << "no host links here";
  ASSERT_EQ(WhyRefused(layout + "\\tree"), CacheRefusal::None);
  const EmptyResult r = DeleteDirectory(layout + "\\tree");
  EXPECT_FALSE(exact::Exists(layout + "\\tree\\a.txt"));
  EXPECT_FALSE(exact::Exists(layout + "\\tree\\sub\\b.txt"));
  if (test::UnderWine()) {
    // The links stay, and so does the folder that holds one.
    EXPECT_EQ(r.left, 3u);
    EXPECT_NE(r.reason.find(fs::ErrorText(fs::kErrorIsLink)), std::string::npos) << r.reason;
  }
  ExpectOutsideUntouched(layout);
}

TEST_F(HostLinks, AttributesAreNotChangedThroughALink) {
  const std::string layout = Layout("walk-delete");
  if (layout.empty()) GTEST_SKIP() << "no host links here";
  const std::string link = layout + "\\tree\\sub\\filelink";
  const bool set = fs::SetAttributes(link, fs::kAttrReadOnly | fs::kAttrHidden);
  if (test::UnderWine()) {
    EXPECT_FALSE(set);
    EXPECT_EQ(fs::LastError(), fs::kErrorIsLink);
  }
  ExpectOutsideUntouched(layout);
  EXPECT_FALSE(fs::GetAttributes(layout + "\\outside\\keep.txt") & fs::kAttrHidden);
}

}  // namespace
}  // namespace zelvo
