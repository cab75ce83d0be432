/*
 * Decides whether a browser uses a cache: first by mapping each process's program file to a
 * browser name, then by reading the browser's lock in each lock folder. The lock readers give a
 * sentence naming the lock, or "" when there is none or its process is gone; WhyInUse returns the
 * first reason it meets.
 */
#include "cache/RunningBrowsers.h"

#include <cstdlib>

#include "platform/Environment.h"
#include "platform/FileLock.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

// ASCII letters only; other bytes, UTF-8 included, pass unchanged.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The number after the last `mark` in `text` (0 when there is none).
uint64_t NumberAfter(const std::string& text, char mark) {
  const std::size_t at = text.rfind(mark);
  if (at == std::string::npos || at + 1 >= text.size()) return 0;
  uint64_t n = 0;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    // Any non-digit after the mark gives 0: "host-4711" gives 4711, "host-12a" gives 0.
    if (text[i] < '0' || text[i] > '9') return 0;
    n = n * 10 + static_cast<uint64_t>(text[i] - '0');
    // A number above 32 bits is dropped as 0, which the lock readers treat as a held lock.
    if (n > 0xFFFFFFFFull) return 0;
  }
  return n;
}

// The Chromium family's SingletonLock: a link whose target is "<host>-<pid>". Held while a
// process of that number lives on this machine; a lock made on another machine cannot be
// checked and counts as held.
std::string ChromiumLock(const std::string& folder) {
  const std::string lock = fs::JoinPath(folder, "SingletonLock");
  std::string target;
  if (fs::ReadLink(lock, target)) {
    const uint64_t pid = NumberAfter(target, '-');
    const std::string host = target.substr(0, target.rfind('-'));
    // Only a lock from this host whose number parses and names a dead process is stale;
    // "otherhost-12" or an unparsable target stays held.
    if (pid != 0 && host == HostName() && !ProcessAlive(pid)) return {};
    return "锁文件 " + lock + " 指向运行中的进程 " + target;
  }
  // Without a readable SingletonLock link, the held-open lockfile is the test.
  const std::string lockfile = fs::JoinPath(folder, "lockfile");
  if (FileHeldOpen(lockfile)) return "锁文件 " + lockfile + " 正被使用";
  return {};
}

// Firefox's lock: the link "lock" whose target is "<address>:+<pid>" or the file ".parentlock"
// under a record lock (POSIX), or the file "parent.lock" held open (Windows).
std::string FirefoxLock(const std::string& folder) {
  const std::string lock = fs::JoinPath(folder, "lock");
  std::string target;
  if (fs::ReadLink(lock, target)) {
    const uint64_t pid = NumberAfter(target, '+');
    // No host part is compared here, so a dead local process number frees the lock.
    if (pid != 0 && !ProcessAlive(pid)) return {};
    return "锁文件 " + lock + " 指向运行中的进程 " + target;
  }
  const std::string dotParentLock = fs::JoinPath(folder, ".parentlock");
  if (FileLockedByOther(dotParentLock)) return "锁文件 " + dotParentLock + " 正被锁定";
  const std::string parentLock = fs::JoinPath(folder, "parent.lock");
  if (FileHeldOpen(parentLock)) return "锁文件 " + parentLock + " 正被使用";
  return {};
}

}  // namespace

std::string BrowserOfProgram(const std::string& executable) {
  const std::string path = Lower(executable);
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Dropping ".exe" lets "msedge.exe" match "msedge".
  if (name.ends_with(".exe")) name.resize(name.size() - 4);
  if (name == "chrome") {
    // The folder words decide: "/opt/google/chrome-beta/chrome" gives "chrome-beta",
    // "/usr/lib/chromium/chrome" gives "chromium"; beta and dev are tested before chromium.
    if (Contains(path, "chrome-beta") || Contains(path, "chrome beta")) return "chrome-beta";
    if (Contains(path, "chrome-unstable") || Contains(path, "chrome dev") || Contains(path, "chrome sxs"))
      return "chrome-unstable";
    if (Contains(path, "chromium")) return "chromium";
    return "chrome";
  }
  const struct {
    const char* program;
    const char* browser;
  } programs[] = {
      {"google-chrome", "chrome"},
      {"google-chrome-stable", "chrome"},
      {"google-chrome-beta", "chrome-beta"},
      {"google-chrome-unstable", "chrome-unstable"},
      {"chromium", "chromium"},
      {"chromium-browser", "chromium"},
      {"msedge", "edge"},
      {"microsoft-edge", "edge"},
      {"microsoft-edge-stable", "edge"},
      {"brave", "brave"},
      {"brave-browser", "brave"},
      {"vivaldi", "vivaldi"},
      {"vivaldi-bin", "vivaldi"},
      {"opera", "opera"},
      {"firefox", "firefox"},
      {"firefox-bin", "firefox"},
      {"firefox-esr", "firefox"},
  };
  // Exact match on the lowercased name without ".exe"; an unlisted program gives "".
  for (const auto& p : programs)
    if (name == p.program) return p.browser;
  return {};
}

std::string WhyInUse(const BrowserCache& cache, const std::vector<ProcessInfo>& processes) {
  // Processes are checked before locks, and the first matching process is the one named.
  for (const ProcessInfo& p : processes)
    if (BrowserOfProgram(p.executable) == cache.browser)
      return "浏览器正在运行 (进程 " + std::to_string(p.pid) + ": " + p.executable + ")";
  for (const std::string& folder : cache.lockFolders) {
    if (folder.empty()) continue;
    // Firefox's lock reader for "firefox", Chromium's for every other browser name.
    const std::string held = cache.browser == "firefox" ? FirefoxLock(folder) : ChromiumLock(folder);
    if (!held.empty()) return "浏览器正在运行 (" + held + ")";
  }
  return {};
}

}  // namespace zelvo
