#include "support/BrowserHome.h"

#include "support/TempDir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zelvo::test {
namespace {

// Profile list shared by the native Linux and Windows layouts. It names a crafted "../escape"
// profile and carries values of several JSON types, including escaped non-ASCII text, that a
// reader must get past.
const char kLocalState[] =
    R"({"browser":{"enabled_labs_experiments":[]},"profile":{"info_cache":{"Default":{"name":"Person 1",)"
    R"("avatar_icon":"chrome://theme/IDR_PROFILE_AVATAR_26"},"Profile 3":{"name":"Work \u5de5\u4f5c",)"
    R"("is_ephemeral":false},"../escape":{"name":"crafted"}},"last_used":"Profile 3"},"was":[1,2.5,true,null]})";

// Relative paths are written with "/" and pass through Native before the join.
std::string Under(const std::string& folder, const std::string& relative) {
  return fs::JoinPath(folder, Native(relative));
}

}  // namespace

BrowserHome::BrowserHome(const std::string& root)
    : home(Under(root, "home")),
      xdgCache(Under(root, "home/.cache")),
      xdgConfig(Under(root, "home/.config")),
      local(Under(root, "Local")),
      roaming(Under(root, "Roaming")) {
  // Only home is made here.
  MakeDirs(home);
}

// All five fields are copied whichever layout was built, so one CacheRoots serves every test.
CacheRoots BrowserHome::Roots() const {
  CacheRoots roots;
  roots.home = home;
  roots.xdgCache = xdgCache;
  roots.xdgConfig = xdgConfig;
  roots.localAppData = local;
  roots.appData = roaming;
  return roots;
}

// Writes three files of 100, 150 and 50 bytes, 300 in all, which matches kFilesPerCache and
// kBytesPerCache; one of them sits in the index-dir sub-folder. The record's path is the cache
// folder itself.
LaidCache BrowserHome::Cache(const std::string& browser, const std::string& profile, const std::string& kind,
                             const std::string& folder, const std::string& relative) {
  const std::string path = Under(folder, relative);
  WriteFile(fs::JoinPath(path, "data_0"), std::string(100, 'a'));
  WriteFile(fs::JoinPath(path, "f_000001"), std::string(150, 'b'));
  WriteFile(Under(path, "index-dir/the-real-index"), std::string(50, 'c'));
  return {browser, profile, kind, path};
}

// Each keeper holds its own path as content, so a test can tell that every keeper survived
// unchanged and none was swapped for another.
void BrowserHome::Keep(const std::string& folder, const std::string& relative) {
  const std::string path = Under(folder, relative);
  WriteFile(path, path);
  keepers_.push_back(path);
}

void BrowserHome::Text(const std::string& folder, const std::string& relative, const std::string& content) {
  WriteFile(Under(folder, relative), content);
}

// Settings and profile lists go under xdgConfig, most caches under xdgCache. The GPU and shader
// caches, however, live in the config folder.
std::vector<LaidCache> BrowserHome::LinuxNative() {
  const std::string chromeConfig = Under(xdgConfig, "google-chrome");
  const std::string chromeCache = Under(xdgCache, "google-chrome");
  Text(chromeConfig, "Local State", kLocalState);
  for (const char* keeper :
       {"Default/Cookies", "Default/History", "Default/Preferences", "Default/Login Data",
        "Default/Local Storage/leveldb/000003.log", "Profile 3/Cookies", "Default/Sessions/Session_1"})
    Keep(chromeConfig, keeper);
  // The crafted "../escape" profile of Local State would name this folder.
  Keep(xdgCache, "escape/Cache/precious.txt");
  const std::string braveCache = Under(xdgCache, "BraveSoftware/Brave-Browser");
  Keep(Under(xdgConfig, "BraveSoftware/Brave-Browser"), "Default/Cookies");
  Keep(Under(xdgConfig, "opera"), "Cookies");
  const std::string firefox = Under(home, ".mozilla/firefox");
  // The sections are out of order and include an extra non-profile section. Profile2 climbs out of
  // its folder: taken against the cache root xdgCache/mozilla/firefox, "../../escape" lands on
  // xdgCache/escape, the same keeper folder the crafted Local State profile points at.
  Text(firefox, "profiles.ini",
       "[Install4F96D1932A9F858E]\nDefault=abcd1234.default-release\nLocked=1\n\n"
       "[Profile1]\nName=work\nIsRelative=1\nPath=efgh5678.work\n\n"
       "[Profile0]\nName=default-release\nIsRelative=1\nPath=abcd1234.default-release\nDefault=1\n\n"
       "[Profile2]\nName=crafted\nIsRelative=1\nPath=../../"
       "escape\n\n[General]\nStartWithLastProfile=1\nVersion=2\n");
  for (const char* keeper :
       {"abcd1234.default-release/cookies.sqlite", "abcd1234.default-release/places.sqlite",
        "efgh5678.work/logins.json", "abcd1234.default-release/extensions/ext.xpi"})
    Keep(firefox, keeper);
  // Shader caches belong to no profile, so their profile is "".
  return {
      Cache("chrome", "Default", kKindCache, chromeCache, "Default/Cache/Cache_Data"),
      Cache("chrome", "Default", kKindCodeCache, chromeCache, "Default/Code Cache"),
      Cache("chrome", "Default", kKindGpuCache, chromeConfig, "Default/GPUCache"),
      Cache("chrome", "Profile 3", kKindCache, chromeCache, "Profile 3/Cache"),
      Cache("chrome", "", kKindShaderCache, chromeConfig, "GrShaderCache"),
      Cache("chrome", "", kKindShaderCache, chromeConfig, "ShaderCache"),
      // A profile folder that Local State does not name.
      Cache("brave", "Profile 7", kKindCache, braveCache, "Profile 7/Cache/Cache_Data"),
      Cache("opera", "opera", kKindCache, Under(xdgCache, "opera"), "Cache/Cache_Data"),
      Cache("firefox", "abcd1234.default-release", kKindCache, Under(xdgCache, "mozilla/firefox"),
            "abcd1234.default-release/cache2"),
      Cache("firefox", "efgh5678.work", kKindCache, Under(xdgCache, "mozilla/firefox"),
            "efgh5678.work/cache2"),
  };
}

// Snap keeps everything under home/snap. Here the caches sit inside the snap folders, not under
// xdgCache.
std::vector<LaidCache> BrowserHome::Snap() {
  const std::string chromium = Under(home, "snap/chromium");
  Keep(chromium, "common/chromium/Default/Cookies");
  Keep(chromium, "common/chromium/Default/Bookmarks");
  const std::string firefox = Under(home, "snap/firefox/common");
  Text(firefox, ".mozilla/firefox/profiles.ini",
       "[Profile0]\nName=default\nIsRelative=1\nPath=snp1.default\n");
  Keep(firefox, ".mozilla/firefox/snp1.default/cookies.sqlite");
  return {
      Cache("chromium", "Default", kKindCache, chromium, "common/.cache/chromium/Default/Cache/Cache_Data"),
      Cache("chromium", "Default", kKindGpuCache, chromium, "common/chromium/Default/GPUCache"),
      Cache("firefox", "snp1.default", kKindCache, firefox, ".cache/mozilla/firefox/snp1.default/cache2"),
  };
}

std::vector<LaidCache> BrowserHome::Flatpak() {
  const std::string chrome = Under(home, ".var/app/com.google.Chrome");
  Keep(chrome, "config/google-chrome/Default/Cookies");
  const std::string edge = Under(home, ".var/app/com.microsoft.Edge");
  Keep(edge, "config/microsoft-edge/Default/History");
  const std::string firefox = Under(home, ".var/app/org.mozilla.firefox");
  Text(firefox, ".mozilla/firefox/profiles.ini",
       "[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=flt1.default-release\r\n");
  Keep(firefox, ".mozilla/firefox/flt1.default-release/places.sqlite");
  return {
      Cache("chrome", "Default", kKindCache, chrome, "cache/google-chrome/Default/Cache/Cache_Data"),
      Cache("edge", "Default", kKindCodeCache, edge, "cache/microsoft-edge/Default/Code Cache"),
      Cache("firefox", "flt1.default-release", kKindCache, firefox,
            "cache/mozilla/firefox/flt1.default-release/cache2"),
  };
}

// Settings and caches share the one User Data folder in Local. The profile list sits in Roaming,
// but the caches sit in Local's Mozilla/Firefox/Profiles, so the "Profiles/" prefix of each Path
// drops out of the cache path.
std::vector<LaidCache> BrowserHome::Windows() {
  const std::string chrome = Under(local, "Google/Chrome/User Data");
  Text(chrome, "Local State", kLocalState);
  for (const char* keeper :
       {"Default/Network/Cookies", "Default/History", "Default/Login Data", "Default/Preferences",
        "Profile 3/Network/Cookies", "Default/Extensions/abc/1.0/manifest.json"})
    Keep(chrome, keeper);
  // Local/Google/Chrome/escape is the folder that the crafted "../escape" profile names relative
  // to User Data.
  Keep(local, "Google/Chrome/User Data/../escape/Cache/precious.txt");
  const std::string edge = Under(local, "Microsoft/Edge/User Data");
  Keep(edge, "Default/Network/Cookies");
  Keep(roaming, "Opera Software/Opera Stable/Network/Cookies");
  const std::string firefox = Under(roaming, "Mozilla/Firefox");
  Text(firefox, "profiles.ini",
       "[Profile0]\r\nName=default-release\r\nIsRelative=1\r\nPath=Profiles/wxyz9876.default-release\r\n\r\n"
       "[Profile1]\r\nName=second\r\nIsRelative=1\r\nPath=Profiles/qrst5432.second\r\n");
  Keep(firefox, "Profiles/wxyz9876.default-release/cookies.sqlite");
  Keep(firefox, "Profiles/qrst5432.second/places.sqlite");
  const std::string firefoxLocal = Under(local, "Mozilla/Firefox/Profiles");
  return {
      Cache("chrome", "Default", kKindCache, chrome, "Default/Cache/Cache_Data"),
      Cache("chrome", "Default", kKindCodeCache, chrome, "Default/Code Cache"),
      Cache("chrome", "Default", kKindGpuCache, chrome, "Default/GPUCache"),
      Cache("chrome", "Profile 3", kKindCache, chrome, "Profile 3/Cache/Cache_Data"),
      Cache("chrome", "", kKindShaderCache, chrome, "GrShaderCache"),
      Cache("edge", "Default", kKindCache, edge, "Default/Cache/Cache_Data"),
      Cache("edge", "Profile 1", kKindGpuCache, edge, "Profile 1/GPUCache"),
      Cache("opera", "Opera Stable", kKindCache, Under(local, "Opera Software/Opera Stable"),
            "Cache/Cache_Data"),
      Cache("firefox", "wxyz9876.default-release", kKindCache, firefoxLocal,
            "wxyz9876.default-release/cache2"),
      Cache("firefox", "qrst5432.second", kKindCache, firefoxLocal, "qrst5432.second/cache2"),
  };
}

#ifndef _WIN32
StandIn::StandIn(const std::string& scratch, const std::string& program) {
  const std::string bin = fs::JoinPath(scratch, "bin");
  const std::string file = fs::JoinPath(bin, program);
  MakeDirs(bin);
  // If the copy fails, pid_ stays 0, so Pid() reports 0 and Stop does nothing.
  if (!fs::IsFile(file) && !fs::CopyFile("/bin/sleep", file, true)) return;
  const pid_t pid = fork();
  if (pid == 0) {
    // argv[0] is the browser-like name, and "60" makes the copy of sleep run for a minute. If exec
    // fails, _exit leaves the child without running the parent's exit-time cleanup.
    execl(file.c_str(), program.c_str(), "60", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return;
  pid_ = static_cast<uint64_t>(pid);
  // Until the child runs the copy, its exe link names the test program.
  for (int i = 0; i < 500; ++i) {
    std::string exe;
    if (fs::ReadLink("/proc/" + std::to_string(pid) + "/exe", exe) && exe == file) break;
    usleep(10000);
  }
}

void StandIn::Stop() {
  if (pid_ == 0) return;
  kill(static_cast<pid_t>(pid_), SIGKILL);
  // Reaping the child keeps it from staying behind as a zombie that still shows up among the
  // processes.
  waitpid(static_cast<pid_t>(pid_), nullptr, 0);
  pid_ = 0;
}
#else
StandIn::StandIn(const std::string& scratch, const std::string& program) {
  const std::string bin = fs::JoinPath(scratch, "bin");
  const std::string file = fs::JoinPath(bin, program + ".exe");
  MakeDirs(bin);
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring ping = std::wstring(system) + L"\\ping.exe";
  // This is the two-call conversion. With -1, the first call counts the terminating NUL, and the
  // resize below trims that NUL off again.
  const int n = MultiByteToWideChar(CP_UTF8, 0, file.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, file.c_str(), -1, wide.data(), n);
  wide.resize(wcslen(wide.c_str()));
  // With TRUE the copy fails when the file already exists, and the constructor then starts
  // nothing.
  if (!CopyFileW(ping.c_str(), wide.c_str(), TRUE)) return;
  // No console: one would bring a console host that outlives the test and holds its output.
  std::wstring command = L"\"" + wide + L"\" -n 60 127.0.0.1";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(wide.c_str(), command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                      nullptr, &startup, &info))
    return;
  // Only the process handle is needed, for Stop; the thread handle is closed at once.
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  pid_ = info.dwProcessId;
}

void StandIn::Stop() {
  if (!process_) return;
  TerminateProcess(process_, 1);
  // Waits at most five seconds for the process to end before closing the handle.
  WaitForSingleObject(process_, 5000);
  CloseHandle(process_);
  process_ = nullptr;
  pid_ = 0;
}
#endif

}  // namespace zelvo::test
