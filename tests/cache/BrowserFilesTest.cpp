// Reading the browsers' own files: hostile content costs time in proportion to its length,
// hostile kinds of file (FIFOs, devices, links to them) are never waited on, the names the user
// gave the profiles reach the records, and a lock held on Firefox's .parentlock marks it running.
#include <gtest/gtest.h>

#include <string>

#include "cache/BrowserCaches.h"
#include "cache/ProfileLists.h"
#include "cache/RunningBrowsers.h"
#include "platform/Fs.h"
#include "support/BrowserHome.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Unprivileged.h"
#endif

namespace zelvo {
namespace {

using test::BrowserHome;
using test::TempDir;

TEST(LocalState, GivesTheProfilesWithTheNamesTheUserGave) {
  const std::string json = R"({"browser":{"x":[1,2,{"profile":{"info_cache":{"Fake":{}}}}]},
    "profile":{"last_used":"Profile 3","info_cache":{
      "Default":{"active_time":1.5,"name":"Person 1","gaia":{"name":"not this"}},
      "Profile 3":{"avatar":[{"name":"no"}],"name":"Work \u5de5\u4f5c"},
      "../escape":{"name":"crafted"},
      "Profile 4":{"name":7}}}})";
  const std::vector<ChromiumProfile> profiles = ChromiumProfiles(json);
  ASSERT_EQ(profiles.size(), 3u);
  EXPECT_EQ(profiles[0].folder, "Default");
  EXPECT_EQ(profiles[0].name, "Person 1");
  EXPECT_EQ(profiles[1].folder, "Profile 3");
  EXPECT_EQ(profiles[1].name, "Work \xe5\xb7\xa5\xe4\xbd\x9c");
  EXPECT_EQ(profiles[2].folder, "Profile 4");
  EXPECT_EQ(profiles[2].name, "");
}

// Malformed, truncated and hostile texts give no profiles, quickly: one key of 16 MiB, arrays
// nested a million deep, and the profile list followed by garbage.
TEST(LocalState, HostileTextsGiveNoProfilesInLinearTime) {
  const std::size_t big = 16u << 20;
  const std::string longKey = "{\"profile\":{\"info_cache\":{\"" + std::string(big, 'k') + "\":{}}}}";
  const std::string deep = "{\"profile\":" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
  const std::string deepObjects = [] {
    std::string t;
    for (int i = 0; i < 200000; ++i) t += "{\"a\":";
    return t + "1" + std::string(200000, '}');
  }();
  const std::string tail = R"({"profile":{"info_cache":{"Default":{}}}} garbage)";
  // A key of 16 MiB is a plain folder name: it is given, once, and costs one pass.
  EXPECT_EQ(ProfilesInLocalState(longKey).size(), 1u);
  for (const std::string* text : {&deep, &deepObjects, &tail})
    EXPECT_TRUE(ProfilesInLocalState(*text).empty());
  EXPECT_TRUE(ProfilesInLocalState(R"({"profile":{"info_cache":{"Default":)").empty());
  EXPECT_TRUE(ProfilesInLocalState("").empty());
  EXPECT_TRUE(ProfilesInLocalState("\xff\xfe").empty());
}

TEST(FindBrowserCaches, RecordsCarryTheProfileNamesAndFolders) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
#ifdef _WIN32
  home.Windows();
  const std::string firefoxName = "default-release";
#else
  home.LinuxNative();
  const std::string firefoxName = "work";
#endif
  bool firefox = false;
  for (const BrowserCache& c : FindBrowserCaches(home.Roots())) {
    EXPECT_FALSE(c.profileFolder.empty()) << c.path;
    if (c.browser == "firefox" && c.profileName == firefoxName) firefox = true;
  }
  EXPECT_TRUE(firefox);
}

#ifndef _WIN32
// A Firefox profile named by an absolute path may point anywhere: its cache2 is listed only when
// it looks like Firefox's cache.
TEST(FindBrowserCaches, AnAbsoluteFirefoxProfileMustHoldARealCache) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
  test::WriteFile(tmp / "victim/cache2/precious.txt", "keep");
  test::WriteFile(tmp / "real/cache2/index", "i");
  test::MakeDirs(tmp / "real/cache2/entries");
  test::WriteFile(home.home + "/.mozilla/firefox/profiles.ini",
                  "[Profile0]\nName=victim\nIsRelative=0\nPath=" + (tmp / "victim") +
                      "\n\n[Profile1]\nName=real\nIsRelative=0\nPath=" + (tmp / "real") + "\n");
  std::vector<std::string> paths;
  for (const BrowserCache& c : FindBrowserCaches(home.Roots())) paths.push_back(c.path);
  EXPECT_EQ(paths, std::vector<std::string>{tmp / "real/cache2"});
}

// Every file the finder and the lookups read may be a FIFO, a link to a FIFO or a link to a
// device: each is passed over at once (the child would be killed by its alarm if anything
// waited), and nothing is created anywhere.
TEST(BrowserFiles, FifosAndDevicesAreNeverWaitedOn) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
  home.LinuxNative();
  const std::string chromeConfig = home.xdgConfig + "/google-chrome";
  for (const std::string& file :
       {chromeConfig + "/Local State", home.home + "/.mozilla/firefox/profiles.ini"})
    ASSERT_EQ(unlink(file.c_str()), 0) << file;
  ASSERT_EQ(mkfifo((chromeConfig + "/Local State").c_str(), 0600), 0);
  ASSERT_TRUE(fs::CreateSymlink("/dev/zero", home.home + "/.mozilla/firefox/profiles.ini", false));
  ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0600), 0);
  ASSERT_TRUE(fs::CreateSymlink(tmp / "fifo", home.xdgConfig + "/user-dirs.dirs", false));
  const std::string result = test::RunInChild(
      [] {
        alarm(20);
        return true;
      },
      [&] {
        const std::size_t found = FindBrowserCaches(home.Roots()).size();
        const bool fifo = ReadSmallFile(chromeConfig + "/Local State").empty() &&
                          ReadSmallFile(home.home + "/.mozilla/firefox/profiles.ini").empty() &&
                          ReadSmallFile(tmp / "fifo").empty();
        return std::string(found > 0 && fifo ? "ok" : "wrong");
      });
  EXPECT_EQ(result, "ok");
}

// A Firefox that runs holds a record lock on .parentlock; another process holding it marks the
// profile in use, and the lock going marks it free.
TEST(RunningBrowsers, ARecordLockOnParentlockMarksFirefox) {
  TempDir tmp;
  BrowserHome home(tmp.Path());
  home.LinuxNative();
  BrowserCache firefox;
  for (const BrowserCache& c : FindBrowserCaches(home.Roots()))
    if (c.browser == "firefox") firefox = c;
  ASSERT_FALSE(firefox.lockFolders.empty());
  const std::string lock = firefox.lockFolders.front() + "/.parentlock";
  test::WriteFile(lock, "");
  const std::vector<ProcessInfo> none;
  EXPECT_EQ(WhyInUse(firefox, none), "");
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    const int fd = open(lock.c_str(), O_RDWR);
    struct flock hold = {};
    hold.l_type = F_WRLCK;
    hold.l_whence = SEEK_SET;
    const bool locked = fd >= 0 && fcntl(fd, F_SETLK, &hold) == 0;
    char c = locked ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_NE(WhyInUse(firefox, none).find(".parentlock"), std::string::npos);
  (void)!write(release[1], "x", 1);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(WhyInUse(firefox, none), "");
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
  // A FIFO in its place is not opened for a wait.
  ASSERT_EQ(unlink(lock.c_str()), 0);
  ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
  EXPECT_EQ(WhyInUse(firefox, none), "");
}
#endif

}  // namespace
}  // namespace zelvo
