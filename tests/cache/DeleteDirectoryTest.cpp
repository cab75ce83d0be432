// Emptying a cache folder on real temporary trees: natively and against the Win32 API under Wine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cache/CacheTexts.h"
#include "cache/DeleteDirectory.h"
#include "common/Text.h"
#include "platform/Fs.h"
#include "support/EnvVar.h"
#include "support/HostLinks.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zelvo {
namespace {

using test::TempDir;

// An ASSERT in a void helper returns only from the helper, so the calling test goes on even when
// setting the attribute failed.
void MakeReadOnly(const std::string& path) {
  ASSERT_TRUE(fs::SetAttributes(path, fs::kAttrReadOnly));
}

using test::EnvVar;

#ifdef _WIN32
// The variable the home lookup reads on each platform. It is pointed at a temporary folder so that
// the Home refusal can be tested without touching the real home.
const char kHomeVariable[] = "USERPROFILE";
#else
const char kHomeVariable[] = "HOME";
#endif

// Expected result: read-only files stay, and so do the folders holding them (sub1, sub1/deep). A
// read-only folder, hidden and system entries, and empty folders all go.
TEST(DeleteDirectory, EmptiesEverythingButReadOnlyFilesAndTheFoldersHoldingThem) {
  TempDir tmp;
  const std::string cache = tmp / "cache";
  test::WriteFile(tmp / "cache/a.txt", "a");
  test::WriteFile(tmp / "cache/.hidden.txt", "h");
  test::WriteFile(tmp / "cache/ro.txt", "r");
  test::WriteFile(tmp / "cache/sub1/x.txt", "x");
  test::WriteFile(tmp / "cache/sub1/deep/y.txt", "y");
  test::WriteFile(tmp / "cache/sub1/deep/ro2.txt", "r2");
  test::WriteFile(tmp / "cache/sub2/hiddenfolder/f.txt", "f");
  test::WriteFile(tmp / "cache/sub2/z.txt", "z");
  test::WriteFile(tmp / "cache/rofolder/g.txt", "g");
  test::MakeDirs(tmp / "cache/emptydir");
  ASSERT_TRUE(fs::SetAttributes(tmp / "cache/.hidden.txt", fs::kAttrHidden));
  ASSERT_TRUE(fs::SetAttributes(tmp / "cache/sub2/hiddenfolder", fs::kAttrHidden | fs::kAttrSystem));
  MakeReadOnly(tmp / "cache/ro.txt");
  MakeReadOnly(tmp / "cache/sub1/deep/ro2.txt");
  MakeReadOnly(tmp / "cache/rofolder");
  // The cache folder itself is hidden and read-only: both are cleared, and it stays.
  ASSERT_TRUE(fs::SetAttributes(cache, fs::kAttrHidden | fs::kAttrReadOnly));

  EXPECT_TRUE(DeleteDirectory(cache));

  EXPECT_TRUE(fs::IsDirectory(cache));
  // The read-only attribute on the cache folder must be cleared. Hidden is checked only on
  // Windows.
  EXPECT_FALSE(fs::GetAttributes(cache) & fs::kAttrReadOnly);
#ifdef _WIN32
  EXPECT_FALSE(fs::GetAttributes(cache) & fs::kAttrHidden);
#endif
  for (const char* kept : {"ro.txt", "sub1", "sub1/deep", "sub1/deep/ro2.txt"})
    EXPECT_TRUE(fs::Exists(tmp / (std::string("cache/") + kept))) << kept;
  for (const char* gone :
       {"a.txt", ".hidden.txt", "sub1/x.txt", "sub1/deep/y.txt", "sub2", "rofolder", "emptydir"})
    EXPECT_FALSE(fs::Exists(tmp / (std::string("cache/") + gone))) << gone;
  // The kept read-only file keeps its content, not only its name.
  EXPECT_EQ(test::ReadFile(tmp / "cache/sub1/deep/ro2.txt"), "r2");
}

TEST(DeleteDirectory, TrailingSeparatorAndDoubledSeparatorsAreTheSame) {
  TempDir tmp;
  // keep.txt lies in the cache's grandparent and must be left alone.
  test::WriteFile(tmp / "Chrome/User Data/Default/Cache/data_1", "1");
  test::WriteFile(tmp / "Chrome/User Data/Default/Cache/index/f", "2");
  test::WriteFile(tmp / "Chrome/User Data/keep.txt", "k");
  // As the Chrome lookup gives it: two separators before "User Data", and here one at the end.
  const std::string dir = tmp.Path() + kPathSep + "Chrome" + kPathSep + kPathSep +
                          test::Native("User Data/Default/Cache") + kPathSep;
  // The doubled separator and the trailing one must resolve to the same Cache folder.
  EXPECT_TRUE(DeleteDirectory(dir));
  EXPECT_TRUE(fs::IsDirectory(tmp / "Chrome/User Data/Default/Cache"));
  EXPECT_FALSE(fs::Exists(tmp / "Chrome/User Data/Default/Cache/data_1"));
  EXPECT_FALSE(fs::Exists(tmp / "Chrome/User Data/Default/Cache/index"));
  EXPECT_EQ(test::ReadFile(tmp / "Chrome/User Data/keep.txt"), "k");
}

TEST(DeleteDirectory, EmptyFolderStaysAndIsFine) {
  TempDir tmp;
  test::MakeDirs(tmp / "empty");
  // An empty folder counts as success and is left in place.
  EXPECT_TRUE(DeleteDirectory(tmp / "empty"));
  EXPECT_TRUE(fs::IsDirectory(tmp / "empty"));
}

// Every refusal: the text names (or would name, taken as it stands) a folder with a sentinel in
// it, and nothing is deleted.
TEST(DeleteDirectory, RefusalsDeleteNothing) {
  TempDir tmp;
  const std::string home = tmp / "home";
  test::WriteFile(tmp / "home/sentinel.txt", "s");
  test::WriteFile(tmp / "cache/sentinel.txt", "s");
  test::WriteFile(tmp / "plain.txt", "p");
  // Relative texts are taken from the current folder: it holds folders of those names.
  test::WriteFile(tmp / "cache2/sentinel.txt", "s");
  // A folder bearing the kChromeNotFound text as its name, so that the text, if taken as a
  // relative path, would reach a real folder.
  test::WriteFile(tmp / (std::string(kChromeNotFound) + "/sentinel.txt"), "s");
  // The current folder is saved, then set to tmp through u8string so that its bytes are read as
  // UTF-8, and restored after the cases.
  const auto savedCwd = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(std::u8string(tmp.Path().begin(), tmp.Path().end())));
  EnvVar homeVar(kHomeVariable, home);

  // Cases: blank-only text is Empty. A leading blank makes the text relative rather than being
  // trimmed. A trailing blank on POSIX names a different, missing folder. A plain file is
  // NoSuchFolder. The home, with or without a separator, and tmp, which lies above it, are both
  // Home.
  const struct {
    std::string text;
    CacheRefusal why;
    std::string sentinel;  // must survive
  } cases[] = {
      {"", CacheRefusal::Empty, ""},
      {"  \t", CacheRefusal::Empty, ""},
      {"\r\n", CacheRefusal::Empty, ""},
      {kChromeNotFound, CacheRefusal::ChromeNotFound, tmp / (std::string(kChromeNotFound) + "/sentinel.txt")},
      {"cache2", CacheRefusal::NotAbsolute, tmp / "cache2/sentinel.txt"},
      {" " + (tmp / "cache"), CacheRefusal::NotAbsolute, tmp / "cache/sentinel.txt"},
#ifndef _WIN32
      // Windows drops blanks at the end of a name, so there this text does name the folder.
      {(tmp / "cache") + " ", CacheRefusal::NoSuchFolder, tmp / "cache/sentinel.txt"},
#endif
      {tmp / "missing", CacheRefusal::NoSuchFolder, ""},
      {tmp / "plain.txt", CacheRefusal::NoSuchFolder, tmp / "plain.txt"},
      {home, CacheRefusal::Home, tmp / "home/sentinel.txt"},
      {home + kPathSep, CacheRefusal::Home, tmp / "home/sentinel.txt"},
      {tmp.Path(), CacheRefusal::Home, tmp / "cache/sentinel.txt"},  // above the home folder
#ifdef _WIN32
      {"C:", CacheRefusal::NotAbsolute, ""},
      {"\\cache", CacheRefusal::NotAbsolute, ""},
#endif
  };
  // For each text: the reason matches, the reason has a message, deletion fails, and any sentinel
  // still holds its content.
  for (const auto& c : cases) {
    EXPECT_EQ(WhyRefused(c.text), c.why) << c.text;
    EXPECT_FALSE(RefusalText(c.why).empty()) << c.text;
    EXPECT_FALSE(DeleteDirectory(c.text)) << c.text;
    if (!c.sentinel.empty()) {
      EXPECT_FALSE(test::ReadFile(c.sentinel).empty()) << c.text;
    }
  }
  std::filesystem::current_path(savedCwd);
  // Once the cwd is restored, tmp/cache is neither home nor above it, so it is accepted with no
  // message.
  EXPECT_EQ(WhyRefused(tmp / "cache"), CacheRefusal::None);
  EXPECT_TRUE(RefusalText(CacheRefusal::None).empty());
}

// Roots are only asked about: the answer must be a refusal before anything could be deleted.
TEST(DeleteDirectory, RootsAndFoldersAboveHomeAreRefused) {
#ifdef _WIN32
  const char* roots[] = {"C:\\", "c:/", "C:\\\\", "C:\\Windows\\.."};
#else
  const char* roots[] = {"/", "//", "/tmp/..", "/proc"};
#endif
  // Any of three refusals is accepted, since a root may be refused as a volume root, as lying
  // above home, or for a ".." part.
  for (const char* root : roots) {
    const CacheRefusal why = WhyRefused(root);
    EXPECT_TRUE(why == CacheRefusal::VolumeRoot || why == CacheRefusal::Home || why == CacheRefusal::DotName)
        << root;
  }
  // The real home folder and everything above it.
  const std::string home = fs::HomeFolder();
  ASSERT_FALSE(home.empty());
  EXPECT_EQ(WhyRefused(home), CacheRefusal::Home);
}

TEST(DeleteDirectory, LinksInsideAreRemovedAsLinksAndTheirTargetsStay) {
  TempDir tmp;
  // HostLinkLayout returns an empty path when links cannot be made on this host, and the test is
  // then skipped.
  const std::string layout = test::HostLinkLayout("cache-link", tmp.Path());
  if (layout.empty()) GTEST_SKIP() << "no symbolic links can be made here";
  const std::string cache = fs::JoinPath(layout, "cache");
  const std::string outside = fs::JoinPath(layout, "outside");

  EXPECT_TRUE(DeleteDirectory(cache));

  // The files the links point at keep their content, at both levels.
  EXPECT_EQ(test::ReadFile(fs::JoinPath(outside, "keep.txt")), "outside");
  EXPECT_EQ(test::ReadFile(fs::JoinPath(outside, test::Native("inner/keep2.txt"))), "outside");
  EXPECT_TRUE(fs::IsDirectory(cache));
  EXPECT_FALSE(fs::Exists(fs::JoinPath(cache, "sub")));
  if (!test::UnderWine()) {
    // Wine cannot remove a link without reaching its target, so there the links stay.
    EXPECT_FALSE(fs::Exists(fs::JoinPath(cache, "outlink")));
    EXPECT_FALSE(fs::Exists(fs::JoinPath(cache, "outfile")));
  }
}

TEST(DeleteDirectory, CachePathThatIsALinkIsRefused) {
  TempDir tmp;
  const std::string layout = test::HostLinkLayout("cache-is-link", tmp.Path());
  if (layout.empty()) GTEST_SKIP() << "no symbolic links can be made here";
  const std::string link = fs::JoinPath(layout, "cachelink");
  // The link is refused both bare and with a trailing separator, so a separator cannot make the
  // link be followed.
  for (const std::string& text : {link, link + kPathSep}) {
    EXPECT_EQ(WhyRefused(text), CacheRefusal::IsLink) << text;
    EXPECT_FALSE(DeleteDirectory(text)) << text;
  }
  EXPECT_EQ(test::ReadFile(fs::JoinPath(layout, test::Native("real/a.txt"))), "real");
}

TEST(CacheTexts, TrimAndNotice) {
  // Blanks, CR/LF and control bytes such as \x01 and \x1f go from both ends. Inner spaces and
  // multibyte UTF-8 text are kept.
  EXPECT_EQ(TrimBlanks(" \t C:\\x y \r\n"), "C:\\x y");
  EXPECT_EQ(TrimBlanks("\x01/a\x1f"), "/a");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimBlanks("缓存"), "缓存");
  // With no refusals the notice is kDeleteNotice alone. Each refused line is added after a
  // newline.
  EXPECT_EQ(DeleteNoticeText({}), kDeleteNotice);
  EXPECT_EQ(DeleteNoticeText({RefusedLine("Internet Explorer", "路径为空")}),
            std::string(kDeleteNotice) + "\nInternet Explorer: 未删除 - 路径为空");
}

}  // namespace
}  // namespace zelvo
