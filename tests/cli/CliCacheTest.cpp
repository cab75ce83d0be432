// The cache commands of zelvo-cli: the folders the window would show, and the emptying with its
// refusals, on real temporary folders.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/CliRun.h"
#include "platform/Fs.h"
#include "platform/Registry.h"
#include "support/TempDir.h"

namespace zelvo::test {
namespace {

constexpr char kChromeKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Google Chrome";
constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

TEST(CliCaches, ShowsTheFoldersFoundInTheRegistry) {
  TempDir dir;
  SetEnv("ZELVO_REGISTRY_FILE", dir / "registry.ini");  // the POSIX stand-in; Windows uses the real one
  auto registry = CreateSystemRegistry();
  const std::string chrome = std::string("C:") + "\\Users\\u\\AppData\\Local\\Google\\Chrome\\";
  ASSERT_TRUE(registry->WriteText(kChromeKey, "DisplayIcon", chrome + "Application\\chrome.exe,0"));
  ASSERT_TRUE(registry->WriteText(kShellFoldersKey, "Cache", "C:\\ie-cache"));

  CliResult r = RunCli({"caches"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Internet Explorer: C:\\ie-cache\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Chrome: " + chrome + kPathSep + "User Data"), std::string::npos) << r.out;

  ASSERT_TRUE(registry->WriteText(kChromeKey, "DisplayIcon", ""));
  r = RunCli({"caches", "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(R"({"browser":"Chrome","path":"未检测到谷歌浏览器"})"), std::string::npos) << r.out;
  registry->DeleteKey(kChromeKey);
  registry->DeleteKey(kShellFoldersKey);
}

TEST(CliEmptyCache, EmptiesTheFolderAndKeepsIt) {
  TempDir dir;
  const std::string cache = dir / "cache";
  WriteFile(cache + kPathSep + Native("a/b/c.dat"), "x");
  WriteFile(cache + kPathSep + "top.dat", "y");
  const CliResult r = RunCli({"empty-cache", cache});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "emptied: " + cache + "\n");
  EXPECT_TRUE(fs::IsDirectory(cache));
  fs::DirReader reader(cache);
  EXPECT_FALSE(reader.Next()) << "left: " << reader.Name();
}

TEST(CliEmptyCache, ReadOnlyLeftoversAreAFailureNamingTheFolder) {
  TempDir dir;
  const std::string cache = dir / "cache";
  WriteFile(cache + kPathSep + Native("keep/ro.dat"), "x");
  WriteFile(cache + kPathSep + "gone.dat", "y");
  ASSERT_TRUE(fs::SetAttributes(cache + kPathSep + Native("keep/ro.dat"), fs::kAttrReadOnly));
  const CliResult r = RunCli({"empty-cache", cache});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("entries left in '" + cache + "'"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::Exists(cache + kPathSep + "gone.dat"));
}

TEST(CliEmptyCache, RefusalsChangeNothing) {
  TempDir dir;
  const std::string sentinel = dir / "sentinel.txt";
  WriteFile(sentinel, "stay");
  const std::string cases[] = {"",
                               "   ",
                               "未检测到谷歌浏览器",
                               "relative" + std::string(1, kPathSep) + "cache",
                               dir / "missing",
                               fs::HomeFolder()};
  for (const std::string& text : cases) {
    const CliResult r = RunCli({"empty-cache", text});
    EXPECT_EQ(r.code, 1) << "'" << text << "'";
    EXPECT_NE(r.err.find("refusing to empty"), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFile(sentinel), "stay");
}

}  // namespace
}  // namespace zelvo::test
