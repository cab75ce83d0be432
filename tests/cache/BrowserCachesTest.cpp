// Finding the browsers' cache folders in fake homes laid out as each browser lays its own out,
// telling a running browser, counting, and emptying that spares everything but the caches.
#include <gtest/gtest.h>

#include <algorithm>

#include "cache/BrowserCaches.h"
#include "cache/DeleteDirectory.h"
#include "cache/FolderTally.h"
#include "cache/ProfileLists.h"
#include "cache/RunningBrowsers.h"
#include "platform/Environment.h"
#include "platform/Processes.h"
#include "support/BrowserHome.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zelvo {
namespace {

using test::BrowserHome;
using test::LaidCache;
using test::TempDir;

// Sorts a copy so that comparisons ignore the order in which the finder or a layout gives its
// folders; it relies on the ordering LaidCache defines.
std::vector<LaidCache> Sorted(std::vector<LaidCache> caches) {
  std::sort(caches.begin(), caches.end());
  return caches;
}

// Keeps only the browser, profile, kind and path of each record, so the result can be compared
// with what a BrowserHome layout returns. Lock folders and profile names are dropped here and are
// tested on their own.
std::vector<LaidCache> Found(const CacheRoots& roots) {
  std::vector<LaidCache> found;
  for (const BrowserCache& c : FindBrowserCaches(roots))
    found.push_back({c.browser, c.profile, c.kind, c.path});
  return Sorted(found);
}

// One line per cache, fields split by " | ". It is used only in failure messages, so a mismatch
// prints both lists in full.
std::string Describe(const std::vector<LaidCache>& caches) {
  std::string text;
  for (const LaidCache& c : caches)
    text += c.browser + " | " + c.profile + " | " + c.kind + " | " + c.path + "\n";
  return text;
}

using Layout = std::vector<LaidCache> (BrowserHome::*)();

// Each install kind alone in its own home: exactly its cache folders are found, and nothing of
// what lies beside them.
TEST(FindBrowserCaches, EachInstallKindGivesExactlyItsCacheFolders) {
  // Each entry pairs a label for the failure message with the BrowserHome member that lays out one
  // install kind.
  const struct {
    const char* name;
    Layout lay;
  } layouts[] = {
      {"linux native", &BrowserHome::LinuxNative},
      {"snap", &BrowserHome::Snap},
      {"flatpak", &BrowserHome::Flatpak},
      {"windows", &BrowserHome::Windows},
  };
  // A fresh TempDir and BrowserHome for each layout, so folders laid for one install kind can
  // never be found while another is checked.
  for (const auto& layout : layouts) {
    TempDir tmp;
    BrowserHome home(tmp.Path());
    // The call through the member pointer lays the files and returns the cache folders it made.
    // They are sorted to match Found.
    const std::vector<LaidCache> laid = Sorted((home.*layout.lay)());
    const std::vector<LaidCache> found = Found(home.Roots());
    // Whole vectors are compared, so a sibling folder wrongly taken as a cache fails as surely as
    // a cache that was missed.
    EXPECT_EQ(found, laid) << layout.name << "\nfound:\n" << Describe(found) << "laid:\n" << Describe(laid);
  }
}

// The roots come from the environment: HOME and the XDG variables (their defaults when unset) on
// POSIX, %LOCALAPPDATA% and %APPDATA% on Windows.
TEST(FindBrowserCaches, RootsComeFromTheEnvironment) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
#ifdef _WIN32
  // Expected list for Windows: the caches the Windows layout places under its local and roaming
  // folders.
  const std::vector<LaidCache> laid = Sorted(home.Windows());
  // Points both variables at the fake home's folders before FromEnvironment reads them.
  test::EnvVar local("LOCALAPPDATA", home.local), roaming("APPDATA", home.roaming);
  EXPECT_EQ(Found(CacheRoots::FromEnvironment()), laid);
#else
  // On POSIX the three layouts share one home, so the expected list is their union, sorted once.
  std::vector<LaidCache> laid = home.LinuxNative();
  for (const LaidCache& c : home.Snap()) laid.push_back(c);
  for (const LaidCache& c : home.Flatpak()) laid.push_back(c);
  laid = Sorted(laid);
  {
    // Each block builds its own EnvVar objects, and each ends with the same laid list found or
    // avoided.
    test::EnvVar h("HOME", home.home), cache("XDG_CACHE_HOME", home.xdgCache),
        config("XDG_CONFIG_HOME", home.xdgConfig);
    EXPECT_EQ(Found(CacheRoots::FromEnvironment()), laid);
  }
  {
    // Unset (and relative, which the XDG rules ignore) gives ~/.cache and ~/.config.
    test::EnvVar h("HOME", home.home), cache("XDG_CACHE_HOME", "relative/cache");
    // XDG_CONFIG_HOME is removed outright, while XDG_CACHE_HOME is relative. Both must fall back
    // to the defaults under HOME, which is where LinuxNative laid them, so the full list is still
    // expected.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Found(CacheRoots::FromEnvironment()), laid);
  }
  {
    // XDG folders elsewhere: the native caches are looked for there, not in ~/.cache.
    test::EnvVar h("HOME", home.home), cache("XDG_CACHE_HOME", tmp / "nowhere"),
        config("XDG_CONFIG_HOME", tmp / "nowhere");
    // With both XDG variables pointing at a folder that does not exist, no native cache may be
    // found in the default place. Snap and Flatpak caches may still appear, since they do not lie
    // under xdgCache.
    const std::vector<LaidCache> found = Found(CacheRoots::FromEnvironment());
    EXPECT_TRUE(std::none_of(found.begin(), found.end(), [&](const LaidCache& c) {
      // The separator is appended so that a sibling whose name merely begins with the same text is
      // not counted as inside xdgCache.
      return c.path.starts_with(home.xdgCache + kPathSep);
    })) << Describe(found);
  }
#endif
}

// A home with nothing laid, and roots built by the default constructor, must both give an empty
// list rather than an error.
TEST(FindBrowserCaches, NothingInAnEmptyHomeOrWithoutRoots) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
  EXPECT_TRUE(FindBrowserCaches(home.Roots()).empty());
  EXPECT_TRUE(FindBrowserCaches(CacheRoots()).empty());
}

#ifndef _WIN32
// A cache folder that is a link is not a cache folder of this browser: left out, and what it
// points at is never offered for emptying.
TEST(FindBrowserCaches, ACacheFolderThatIsALinkIsLeftOut) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
  home.LinuxNative();
  // The file lies outside the home and stands for data the link must never expose to emptying.
  test::WriteFile(tmp / "precious/keep.txt", "keep");
  const std::string code = tmp / "home/.cache/google-chrome/Default/Code Cache";
  // The real Code Cache folder is removed first, so that the link takes its exact path.
  test::RemoveTree(code);
  ASSERT_TRUE(fs::CreateSymlink(tmp / "precious", code, true));
  // Only this path is checked; the other caches of the layout may still be found.
  for (const BrowserCache& c : FindBrowserCaches(home.Roots())) EXPECT_NE(c.path, code);
}
#endif

TEST(FolderTally, CountsFilesAndBytesAtEveryDepth) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
  // The Windows layout fills each cache with kFilesPerCache files totalling kBytesPerCache bytes,
  // spread over nested folders, so the count must reach every depth.
  for (const LaidCache& c : home.Windows()) {
    const FolderTally t = TallyFolder(c.path, nullptr);
    EXPECT_EQ(t.files, uint64_t(BrowserHome::kFilesPerCache)) << c.path;
    EXPECT_EQ(t.bytes, uint64_t(BrowserHome::kBytesPerCache)) << c.path;
    EXPECT_TRUE(t.complete);
  }
  // A folder that does not exist counts zero files but is marked incomplete. A caller can
  // therefore tell an unreadable folder from an empty one.
  const FolderTally missing = TallyFolder(tmp / "missing", nullptr);
  EXPECT_EQ(missing.files, 0u);
  EXPECT_FALSE(missing.complete);

  // A stop requested before the call makes the tally incomplete, even over a whole tree that
  // exists.
  StoppableProgress stopped;
  stopped.RequestStop();
  EXPECT_FALSE(TallyFolder(tmp.Path(), &stopped).complete);
}

// Emptying every cache found leaves every cache folder in place and empty, and every cookie,
// history, login, session, extension and settings file beside them byte-identical.
TEST(FindBrowserCaches, EmptyingWhatIsFoundSparesEverythingElse) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
  // All four layouts are laid in one home, so emptying one browser's cache is checked against
  // files of every other kind lying nearby.
  home.LinuxNative();
  home.Snap();
  home.Flatpak();
  home.Windows();
  const std::vector<BrowserCache> found = FindBrowserCaches(home.Roots());
  ASSERT_FALSE(found.empty());
  // Every found cache is emptied before anything is checked, so one deletion reaching into
  // another's files would show up.
  for (const BrowserCache& c : found) EXPECT_TRUE(DeleteDirectory(c.path)) << c.path;
  for (const BrowserCache& c : found) {
    // The cache folder itself must remain; only what is inside goes.
    EXPECT_TRUE(fs::IsDirectory(c.path)) << c.path;
    EXPECT_EQ(TallyFolder(c.path, nullptr).files, 0u) << c.path;
  }
  // Guards against an empty Keepers list, which would let the loop below pass while checking
  // nothing.
  ASSERT_FALSE(home.Keepers().empty());
  // Each keeper file holds its own path as its content, so reading back that exact text shows the
  // file survived unchanged.
  for (const std::string& keeper : home.Keepers()) EXPECT_EQ(test::ReadFile(keeper), keeper);
}

TEST(ProfileLists, LocalStateGivesThePlainProfileNames) {
  const struct {
    const char* json;
    std::vector<std::string> profiles;
  } cases[] = {
      {R"({"profile":{"info_cache":{"Default":{},"Profile 3":{"name":"x"}}}})", {"Default", "Profile 3"}},
      {R"( { "a" : [ {"profile":{"info_cache":{"Nested":{}}}} ], "profile" : { "last_used" : "x" ,)"
       R"( "info_cache" : { "Profile 12" : { "n" : [1, -2.5e3, true, false, null, "}{"] } } } } )",
       {"Profile 12"}},
      {R"({"profile":{"info_cache":{"Caf\u00e9 \"1\"":{},"\ud83d\ude00":{}}}})",
       {"Café \"1\"", "\xF0\x9F\x98\x80"}},
      {R"({"profile":{"info_cache":{"..":{},".":{},"":{},"a/b":{},"..\\x":{},"C:x":{},"ok":{}}}})", {"ok"}},
      {R"({"profile":{"info_cache":{}}})", {}},
      {R"({"profile":{"info_cache":{"Default":{})", {}},  // cut short: nothing is trusted
      {"not json", {}},
      {"", {}},
  };
  // The name lists are compared in order, so the parser must keep the order of keys in the text.
  for (const auto& c : cases) EXPECT_EQ(ProfilesInLocalState(c.json), c.profiles) << c.json;
}

// Sections [Profile2] and [Profile3] have paths that climb above the folder and are dropped.
// [Profile4] has no Path. [Install123] is not a profile section even though it holds a Default=
// line. CRLF line ends must be stripped from [Profile1].
TEST(ProfileLists, ProfilesIniGivesTheProfilesThatStayBelowIt) {
  const std::string ini =
      "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=a\nIsRelative=1\nPath=Profiles/a.default\n\n"
      "[Install123]\nDefault=Profiles/a.default\n[Profile1]\r\nName=b\r\nIsRelative=0\r\nPath=/srv/"
      "b.profile\r\n"
      "[Profile2]\nPath=../outside\nIsRelative=1\n[Profile3]\nPath=x/../../y\n[Profile4]\nName=no path\n"
      "[Profile5]\nPath=plain\n";
  const std::vector<FirefoxProfile> profiles = ProfilesInIni(ini);
  // Three survive, in file order: Profile0, Profile1 and Profile5.
  ASSERT_EQ(profiles.size(), 3u);
  EXPECT_EQ(profiles[0].path, "Profiles/a.default");
  EXPECT_TRUE(profiles[0].relative);
  EXPECT_EQ(profiles[1].path, "/srv/b.profile");
  EXPECT_FALSE(profiles[1].relative);
  EXPECT_EQ(profiles[2].path, "plain");
}

// Cases: the match ignores case, as CHROME.EXE shows. The release channel comes from the install
// folder, so chrome-beta, "Chrome Beta" and "Chrome SxS" are told apart. firefox-esr counts as
// firefox, and a bare file name is enough. chromedriver, a folder merely named like Firefox, and
// empty text give "".
TEST(RunningBrowsers, ProgramFileNamesTellTheBrowser) {
  const struct {
    const char* executable;
    const char* browser;
  } cases[] = {
      {"/opt/google/chrome/chrome", "chrome"},
      {"/opt/google/chrome-beta/chrome", "chrome-beta"},
      {"/opt/google/chrome-unstable/chrome", "chrome-unstable"},
      {"/snap/chromium/2890/usr/lib/chromium-browser/chrome", "chromium"},
      {"/usr/lib/chromium/chromium", "chromium"},
      {"/opt/microsoft/msedge/msedge", "edge"},
      {"/opt/brave.com/brave/brave", "brave"},
      {"/opt/vivaldi/vivaldi-bin", "vivaldi"},
      {"/usr/lib/x86_64-linux-gnu/opera/opera", "opera"},
      {"/usr/lib/firefox/firefox", "firefox"},
      {"/usr/lib/firefox-esr/firefox-esr", "firefox"},
      {"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", "chrome"},
      {"C:\\Program Files\\Google\\Chrome Beta\\Application\\CHROME.EXE", "chrome-beta"},
      {"C:\\Users\\u\\AppData\\Local\\Google\\Chrome SxS\\Application\\chrome.exe", "chrome-unstable"},
      {"C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe", "edge"},
      {"C:\\Program Files\\Mozilla Firefox\\firefox.exe", "firefox"},
      {"firefox.exe", "firefox"},
      {"/usr/bin/chromedriver", ""},
      {"/usr/bin/sleep", ""},
      {"/home/u/firefox-backup/notes", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BrowserOfProgram(c.executable), c.browser) << c.executable;
}

TEST(RunningBrowsers, ALiveProcessNamedLikeTheBrowserMarksOnlyThatBrowser) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
#ifdef _WIN32
  home.Windows();
#else
  home.LinuxNative();
#endif
  const std::vector<BrowserCache> caches = FindBrowserCaches(home.Roots());
  for (const char* program : {"chrome", "firefox"}) {
    test::StandIn browser(tmp.Path(), program);
    ASSERT_NE(browser.Pid(), 0u) << program;
    const std::vector<ProcessInfo> processes = UserProcesses();
    const std::string running = BrowserOfProgram(program);
    for (const BrowserCache& c : caches) {
      const std::string why = WhyInUse(c, processes);
      if (c.browser == running)
        EXPECT_NE(why.find(std::to_string(browser.Pid())), std::string::npos) << c.path << ": " << why;
      else
        EXPECT_EQ(why, "") << c.path;
    }
    browser.Stop();
    // A new process list is read after Stop, and no cache may still be marked in use.
    for (const BrowserCache& c : caches) EXPECT_EQ(WhyInUse(c, UserProcesses()), "") << c.path;
  }
}

#ifndef _WIN32
// A process id that no process has: a child that has ended and been waited for.
pid_t DeadPid() {
  // The child exits at once. Once waitpid has reaped it, the id names no process of this test.
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// Returns the first cache of that browser. If none exists, it records a failure and returns an
// empty record, whose empty lockFolders then trips the ASSERTs in the caller.
BrowserCache CacheOf(const std::vector<BrowserCache>& caches, const std::string& browser) {
  for (const BrowserCache& c : caches)
    if (c.browser == browser) return c;
  ADD_FAILURE() << "no cache of " << browser;
  return {};
}

// The browsers' locks: held while the process they name lives; a stale one does not count.
TEST(RunningBrowsers, LocksCountOnlyWhileTheirProcessLives) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
  home.LinuxNative();
  const std::vector<BrowserCache> caches = FindBrowserCaches(home.Roots());
  const BrowserCache chrome = CacheOf(caches, "chrome");
  const BrowserCache firefox = CacheOf(caches, "firefox");
  ASSERT_FALSE(chrome.lockFolders.empty());
  ASSERT_FALSE(firefox.lockFolders.empty());
  // This test's own pid serves as the live process named by a lock.
  const std::string live = std::to_string(getpid());
  const std::string dead = std::to_string(DeadPid());
  // Chrome's SingletonLock points at "host-pid", and Firefox's lock at "address:+pid". A lock
  // naming another machine, or a non-numeric pid, cannot be checked, so it counts as in use.
  const struct {
    const BrowserCache* cache;
    const char* lockName;
    std::string target;
    bool inUse;
  } cases[] = {
      {&chrome, "SingletonLock", HostName() + "-" + live, true},
      {&chrome, "SingletonLock", HostName() + "-" + dead, false},
      {&chrome, "SingletonLock", "some-other-machine-" + live, true},  // cannot be checked
      {&chrome, "SingletonLock", HostName() + "-notanumber", true},
      {&firefox, "lock", "127.0.1.1:+" + live, true},
      {&firefox, "lock", "127.0.1.1:+" + dead, false},
  };
  // An empty process list means only the locks can make WhyInUse answer.
  const std::vector<ProcessInfo> noProcesses;
  for (const auto& c : cases) {
    // Each case makes its link in the first lock folder and deletes it afterwards, so no case sees
    // another's lock.
    const std::string lock = fs::JoinPath(c.cache->lockFolders.front(), c.lockName);
    ASSERT_TRUE(fs::CreateSymlink(c.target, lock, false)) << lock;
    const std::string why = WhyInUse(*c.cache, noProcesses);
    EXPECT_EQ(!why.empty(), c.inUse) << c.target << ": " << why;
    ASSERT_TRUE(fs::DeleteFile(lock));
  }
  // After every link is gone, Chrome must be free again.
  EXPECT_EQ(WhyInUse(chrome, noProcesses), "");
}
#else
// Windows: a browser holds its lock file open without sharing it.
TEST(RunningBrowsers, ALockFileHeldOpenMarksTheBrowser) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
  home.Windows();
  const std::vector<BrowserCache> caches = FindBrowserCaches(home.Roots());
  const std::vector<ProcessInfo> noProcesses;
  for (const char* browser : {"chrome", "firefox"}) {
    BrowserCache cache;
    for (const BrowserCache& c : caches)
      if (c.browser == browser) cache = c;
    ASSERT_FALSE(cache.lockFolders.empty()) << browser;
    const std::string lock = fs::JoinPath(cache.lockFolders.front(),
                                          std::string(browser) == "firefox" ? "parent.lock" : "lockfile");
    // The lock file merely existing, with no handle open on it, must not mark the browser.
    test::WriteFile(lock, "");
    EXPECT_EQ(WhyInUse(cache, noProcesses), "") << browser;
    {
      // It is opened for writing while sharing only reads, as a running browser holds it. WhyInUse
      // must then see the file as in use.
      HANDLE h = CreateFileA(lock.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      EXPECT_NE(WhyInUse(cache, noProcesses), "") << browser;
      CloseHandle(h);
    }
    // Once the handle is closed, the same file marks nothing.
    EXPECT_EQ(WhyInUse(cache, noProcesses), "") << browser;
  }
}
#endif

// The process list must be non-empty, must hold this test's own id, and ProcessAlive must agree
// for that id.
TEST(RunningBrowsers, TheProcessListHoldsThisProgram) {
  const std::vector<ProcessInfo> processes = UserProcesses();
  EXPECT_FALSE(processes.empty());
#ifdef _WIN32
  const uint64_t me = GetCurrentProcessId();
#else
  const uint64_t me = static_cast<uint64_t>(getpid());
#endif
  EXPECT_TRUE(
      std::any_of(processes.begin(), processes.end(), [&](const ProcessInfo& p) { return p.pid == me; }));
  EXPECT_TRUE(ProcessAlive(me));
}

}  // namespace
}  // namespace zelvo
