// The cache commands of zelvo-cli: the folders the window would show, and the emptying with its
// refusals, on real temporary folders.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/CliRun.h"
#include "platform/Fs.h"
#include "platform/Registry.h"
#include "support/BrowserHome.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include "support/PrivateMounts.h"
#endif

namespace zelvo::test {
namespace {

// The uninstall key whose DisplayIcon value leads the caches command to Chrome. The listed folder
// is the icon path's folder above Application, followed by the platform separator and User Data.
constexpr char kChromeKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Google Chrome";
// The Shell Folders key whose Cache value is listed, unchanged, as the Internet Explorer folder.
constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Replaces any earlier value of the variable in this process on both platforms. Nothing here puts
// the old value back, so the variable stays set after the calling test returns.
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
  // The registry is created only after ZELVO_REGISTRY_FILE is set. The values written below
  // therefore go where the CLI run reads them.
  auto registry = CreateSystemRegistry();
  const std::string chrome = std::string("C:") + "\\Users\\u\\AppData\\Local\\Google\\Chrome\\";
  ASSERT_TRUE(registry->WriteText(kChromeKey, "DisplayIcon", chrome + "Application\\chrome.exe,0"));
  ASSERT_TRUE(registry->WriteText(kShellFoldersKey, "Cache", "C:\\ie-cache"));

  // The plain listing prints one "Name: path" line per browser. The Internet Explorer value is
  // followed directly by a newline, so the value must come back exactly as written.
  CliResult r = RunCli({"caches"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Internet Explorer: C:\\ie-cache\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Chrome: " + chrome + kPathSep + "User Data"), std::string::npos) << r.out;

  // DisplayIcon is emptied rather than removed. That leaves Chrome undetected, and the JSON line
  // then carries the same fixed text in its path field that the refusal cases below also try as a
  // folder.
  ASSERT_TRUE(registry->WriteText(kChromeKey, "DisplayIcon", ""));
  r = RunCli({"caches", "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(R"({"browser":"Chrome","path":"未检测到谷歌浏览器"})"), std::string::npos) << r.out;
  // The checks above use EXPECT, so a failed check still reaches this cleanup of the keys.
  registry->DeleteKey(kChromeKey);
  registry->DeleteKey(kShellFoldersKey);
}

// The variable that names the user's home folder.
constexpr char kHomeVariable[] =
#ifdef _WIN32
    "USERPROFILE";
#else
    "HOME";
#endif

TEST(CliEmptyCache, EmptiesTheFolderAndKeepsIt) {
  TempDir dir;
  EnvVar home(kHomeVariable, dir.Path());  // a typed folder must lie inside the home folder
  const std::string cache = dir / "cache";
  // The cache holds a nested file and a top-level one, so emptying has to go down into subfolders,
  // not just remove direct entries.
  WriteFile(cache + kPathSep + Native("a/b/c.dat"), "x");
  WriteFile(cache + kPathSep + "top.dat", "y");
  const CliResult r = RunCli({"empty-cache", cache});
  EXPECT_EQ(r.code, 0) << r.err;
  // The only output is one "emptied:" line naming the folder as it was typed.
  EXPECT_EQ(r.out, "emptied: " + cache + "\n");
  // The folder itself must survive the emptying. If Next() finds any entry, the test fails and
  // prints that entry's name.
  EXPECT_TRUE(fs::IsDirectory(cache));
  fs::DirReader reader(cache);
  EXPECT_FALSE(reader.Next()) << "left: " << reader.Name();
}

TEST(CliEmptyCache, ReadOnlyLeftoversAreAFailureNamingTheFolder) {
  TempDir dir;
  EnvVar home(kHomeVariable, dir.Path());
  const std::string cache = dir / "cache";
  WriteFile(cache + kPathSep + Native("keep/ro.dat"), "x");
  WriteFile(cache + kPathSep + "gone.dat", "y");
  // Only the nested file is made read-only. The failure must name the cache folder, yet gone.dat
  // beside it is still removed, so one leftover does not stop the rest.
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
  // There is no home override here, so the last case is the real home folder. Every case (blank,
  // spaces only, the not-detected text, relative, missing) exits 1 with a refusal line.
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
  // The sentinel in dir shows that no case emptied the folder around it.
  EXPECT_EQ(ReadFile(sentinel), "stay");
}

// A typed folder is emptied only inside the user's home, and never a folder of secrets or
// settings or one above it; each refusal names its reason and changes nothing.
TEST(CliEmptyCache, OnlyFoldersInsideTheHomeThatHoldNoSettingsAreEmptied) {
  TempDir dir;
  // The home folder is a subfolder of dir, so that dir/other lies beside the home and outside it.
  MakeDirs(dir / "home");
  EnvVar home(kHomeVariable, dir / "home");
  const struct {
    std::string folder;
    const char* reason;
  } cases[] = {
      {dir / "other", "用户主文件夹中的文件夹"},
#ifndef _WIN32
      {dir / "home/.ssh", "设置"},
      {dir / "home/.config", "设置"},
      {dir / "home/.gnupg", "设置"},
#else
      {dir / "home/AppData/Local", "设置"},
#endif
  };
  for (const auto& c : cases) {
    // keep.txt is written before each run, so each refusal can later be proved by the file still
    // reading "stay". WriteFile also creates the case's folders.
    WriteFile(c.folder + kPathSep + "keep.txt", "stay");
    const CliResult r = RunCli({"empty-cache", c.folder});
    EXPECT_EQ(r.code, 1) << c.folder;
    // The message names the folder as typed, then ": " and the case's reason text. Nothing may
    // appear on stdout.
    EXPECT_NE(r.err.find("refusing to empty '" + c.folder + "': "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(c.folder + kPathSep + "keep.txt"), "stay") << c.folder;
  }
}

// Points the cache finder at a fake home for the object's lifetime.
class FakeHomeEnvironment {
 public:
  // On Windows, the fake home's local and roaming folders go into LOCALAPPDATA and APPDATA.
  // Elsewhere, HOME, XDG_CACHE_HOME and XDG_CONFIG_HOME are set to the fake home's folders.
  explicit FakeHomeEnvironment(const BrowserHome& home)
#ifdef _WIN32
      : local_("LOCALAPPDATA", home.local),
        roaming_("APPDATA", home.roaming){}
#else
      : home_("HOME", home.home),
        cache_("XDG_CACHE_HOME", home.xdgCache),
        config_("XDG_CONFIG_HOME", home.xdgConfig) {
  }
#endif

        private :
#ifdef _WIN32
      // These EnvVar members hold the variables. The object must stay alive across every RunCli
      // call that relies on the fake home.
      EnvVar local_,
      roaming_;
#else
  EnvVar home_, cache_, config_;
#endif
};

// A path as a JSON string holds it (without the quotes).
std::string JsonPath(const std::string& path) {
  std::string escaped;
  // Only backslashes are doubled. For example, C:\a\b becomes C:\\a\\b, and POSIX paths come back
  // unchanged.
  for (char ch : path) escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
  return escaped;
}

// Lays the fake caches and returns each one laid: the Windows layout on Windows, and elsewhere the
// native Linux layout followed by the Snap one.
std::vector<LaidCache> LayHome(BrowserHome& home) {
#ifdef _WIN32
  return home.Windows();
#else
  std::vector<LaidCache> laid = home.LinuxNative();
  for (const LaidCache& c : home.Snap()) laid.push_back(c);
  return laid;
#endif
}

TEST(CliCaches, ListsEveryCacheFoundAfterTheRegistryLookups) {
  TempDir dir;
  EnvVar registryFile("ZELVO_REGISTRY_FILE", dir / "registry.ini");
  BrowserHome home(dir / "fake");
  const std::vector<LaidCache> laid = LayHome(home);
  const FakeHomeEnvironment environment(home);

  CliResult r = RunCli({"caches", "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  // Internet Explorer's line must start at offset 0 of the output. A Chrome line must follow
  // later, at the start of its own line.
  EXPECT_EQ(r.out.find(R"({"browser":"Internet Explorer","path":)"), 0u) << r.out;
  EXPECT_NE(r.out.find("\n{\"browser\":\"Chrome\",\"path\":"), std::string::npos) << r.out;
  for (const LaidCache& c : laid) {
    const std::string path = JsonPath(c.path);
    // Each laid cache appears as one JSON line with its fields in this order. The counts are the 3
    // files and 300 bytes every folder is laid with, and running is false because no browser
    // process is started.
    const std::string line = R"({"browser":")" + c.browser + R"(","profile":")" + c.profile +
                             R"(","kind":")" + c.kind + R"(","path":")" + path +
                             R"(","files":3,"size":300,"running":false})";
    EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << "\n" << r.out;
  }

  r = RunCli({"caches"});
  EXPECT_EQ(r.code, 0) << r.err;
  // The plain listing puts browser, profile and kind before the path, e.g. "chrome Default cache:
  // ", and the counts in brackets after it.
  EXPECT_NE(r.out.find("chrome Default cache: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(3 files, 300 bytes)"), std::string::npos) << r.out;
}

TEST(CliEmptyCache, EmptiesOneBrowsersCachesAndNothingElse) {
  TempDir dir;
  BrowserHome home(dir / "fake");
  const std::vector<LaidCache> laid = LayHome(home);
  const FakeHomeEnvironment environment(home);

  CliResult r = RunCli({"empty-cache", "--browser", "chrome", "--profile", "Default"});
  EXPECT_EQ(r.code, 0) << r.err;
  int emptied = 0;
  for (const LaidCache& c : laid) {
    const bool chosen = c.browser == "chrome" && c.profile == "Default";
    // data_0 is gone only from the chosen folders. Every folder, chosen or not, still exists as a
    // directory.
    EXPECT_EQ(fs::Exists(fs::JoinPath(c.path, "data_0")), !chosen) << c.path;
    EXPECT_TRUE(fs::IsDirectory(c.path)) << c.path;
    if (chosen) {
      ++emptied;
      EXPECT_NE(r.out.find("emptied: " + c.path + "\n"), std::string::npos) << r.out;
    }
  }
  // Chrome's Default profile has more than one laid cache folder, so several "emptied:" lines are
  // expected.
  EXPECT_GT(emptied, 1);
  // The freed total is the sum over the emptied folders. With two emptied folders it is 2 *
  // kBytesPerCache bytes.
  EXPECT_NE(r.out.find("freed: " + std::to_string(emptied * BrowserHome::kBytesPerCache) + " bytes\n"),
            std::string::npos)
      << r.out;

  // Without --profile, the caches of every firefox profile are emptied.
  r = RunCli({"empty-cache", "--browser", "firefox"});
  EXPECT_EQ(r.code, 0) << r.err;
  for (const LaidCache& c : laid) {
    if (c.browser == "firefox") {
      EXPECT_FALSE(fs::Exists(fs::JoinPath(c.path, "data_0"))) << c.path;
    }
  }
  // Each keeper file holds its own path as its content. Unchanged content shows that nothing
  // outside the chosen cache folders was touched.
  for (const std::string& keeper : home.Keepers()) EXPECT_EQ(ReadFile(keeper), keeper);

  const struct {
    std::vector<std::string> words;
    int code;
    const char* err;
  } refusals[] = {
      {{"empty-cache", "--browser", "netscape"}, 2, "unknown browser 'netscape'"},
      {{"empty-cache", "--browser", "chrome", "--profile", "Profile 9"},
       1,
       "no cache folder of chrome profile 'Profile 9'"},
      {{"empty-cache", "--profile", "Default"}, 2, "--profile needs --browser"},
      {{"empty-cache", "--browser", "chrome", dir.Path()}, 2, "either --browser NAME or one FOLDER"},
  };
  // Usage errors exit 2: an unknown browser, --profile without --browser, or a browser given
  // together with a folder. An unknown profile of a known browser exits 1.
  for (const auto& c : refusals) {
    r = RunCli(c.words);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // None of the refusals changed any keeper.
  for (const std::string& keeper : home.Keepers()) EXPECT_EQ(ReadFile(keeper), keeper);
}

TEST(CliEmptyCache, ARunningBrowserIsRefusedAndKeepsItsCaches) {
  TempDir dir;
  BrowserHome home(dir / "fake");
  const std::vector<LaidCache> laid = LayHome(home);
  const FakeHomeEnvironment environment(home);
  // While this object is alive, the listing marks chrome's caches as running, and the refusal
  // names the pid it reports.
  StandIn chrome(dir.Path(), "chrome");

  CliResult r = RunCli({"caches", "--json"});
  // Every laid cache is still listed with its counts. Only the chrome ones say running true.
  for (const LaidCache& c : laid)
    EXPECT_NE(r.out.find(R"(","path":")" + JsonPath(c.path) + R"(","files":3,"size":300,"running":)" +
                         (c.browser == "chrome" ? "true" : "false")),
              std::string::npos)
        << c.path << "\n"
        << r.out;

  r = RunCli({"empty-cache", "--browser", "chrome"});
  EXPECT_EQ(r.code, 1);
  // The refusal covers the browser as a whole, before any folder is touched, so every data_0 below
  // is still present.
  EXPECT_NE(r.err.find("refusing to empty the caches of chrome: 浏览器正在运行 (进程 " +
                       std::to_string(chrome.Pid())),
            std::string::npos)
      << r.err;
  for (const LaidCache& c : laid) EXPECT_TRUE(fs::Exists(fs::JoinPath(c.path, "data_0"))) << c.path;
}

#ifndef _WIN32
// Listing caches writes nothing: a missing home stays missing, and a relative one names nothing.
TEST(CliCaches, ListingCreatesNothingAndARelativeHomeNamesNothing) {
  TempDir dir;
  {
    // HOME names a folder that does not exist, and the two other variables are empty. These
    // EnvVars end at the closing brace, before the second part of the test.
    EnvVar home("HOME", dir / "absent"), registry("ZELVO_REGISTRY_FILE", ""), config("XDG_CONFIG_HOME", "");
    const CliResult r = RunCli({"caches"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Listing does not create the home folder it looks in.
    EXPECT_FALSE(fs::Exists(dir / "absent"));
  }
  BrowserHome home(dir / "fake");
  LayHome(home);
  // The relative HOME, with both XDG variables empty, gives chrome no cache folder. The run exits
  // 1, prints no "emptied", and no keeper changes.
  EnvVar relative("HOME", "fake/home"), cache("XDG_CACHE_HOME", ""), config("XDG_CONFIG_HOME", "");
  const CliResult r = RunCli({"empty-cache", "--browser", "chrome"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out.find("emptied"), std::string::npos) << r.out;
  for (const std::string& keeper : home.Keepers()) EXPECT_EQ(ReadFile(keeper), keeper);
}

// A cache folder that another mount shows (a bind mount of a folder from elsewhere) is refused
// with its reason: never "emptied", and the exit code says so.
TEST(CliEmptyCache, ABrowserCacheThatCannotBeEmptiedIsNeverReportedEmptied) {
  if (!CanMakePrivateMounts()) GTEST_SKIP() << "needs root and a mount namespace of its own";
  TempDir dir;
  BrowserHome home(dir / "fake");
  const std::vector<LaidCache> laid = LayHome(home);
  const FakeHomeEnvironment environment(home);
  WriteFile(dir / "elsewhere/precious.txt", "keep");
  std::string bound;
  // The bind mount goes over the Default profile's chrome cache folder.
  for (const LaidCache& c : laid)
    if (c.browser == "chrome" && c.kind == "cache" && c.profile == "Default") bound = c.path;
  ASSERT_FALSE(bound.empty());
  // The lambda runs inside a private mount namespace and returns one line per broken expectation,
  // so an empty result means every check held. A BindMount error is returned as it is.
  const std::string result = RunInPrivateMounts([&] {
    if (const std::string error = BindMount(dir / "elsewhere", bound, false); !error.empty()) return error;
    const CliResult r = RunCli({"empty-cache", "--browser", "chrome"});
    std::string out;
    if (r.code != 1) out += "exit " + std::to_string(r.code) + "\n";
    if (r.out.find("emptied: " + bound + "\n") != std::string::npos) out += "reported emptied\n";
    // Only the bound folder is checked for a refusal with a reason. The other chrome folders may
    // still be emptied, but the exit code must be 1.
    if (r.err.find("refusing to empty '" + bound + "': ") == std::string::npos) out += "no reason: " + r.err;
    return out;
  });
  EXPECT_EQ(result, "");
  // Once the namespace is gone, the file that the bind mount showed in the cache folder still
  // reads "keep".
  EXPECT_EQ(ReadFile(dir / "elsewhere/precious.txt"), "keep");
}
#endif

// A folder given by hand that is a protected place, or lies above one, is refused.
TEST(CliEmptyCache, ProtectedPlacesAreRefusedWithTheirReason) {
  TempDir dir;
  WriteFile(dir / "home/Desktop/note.txt", "stay");
  EnvVar homeVariable(
#ifdef _WIN32
      "USERPROFILE",
#else
      "HOME",
#endif
      dir / "home");
  const struct {
    std::string folder;
    const char* reason;
  } cases[] = {
      {dir / "home/Desktop", "标准文件夹"},
      {fs::ProgramFolder(), "本程序所在的文件夹"},
#ifndef _WIN32
      {"/usr", "系统文件夹"},
      {"/etc/", "系统文件夹"},
#endif
  };
  for (const auto& c : cases) {
    const CliResult r = RunCli({"empty-cache", c.folder});
    EXPECT_EQ(r.code, 1) << c.folder;
    EXPECT_NE(r.err.find("refusing to empty '" + c.folder + "': "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
  // The note on the Desktop proves the Desktop refusal deleted nothing.
  EXPECT_EQ(ReadFile(dir / "home/Desktop/note.txt"), "stay");
}

}  // namespace
}  // namespace zelvo::test
