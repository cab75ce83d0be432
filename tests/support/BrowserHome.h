#pragma once

// A fake home in a temporary folder, laid out as the browsers lay theirs out, for the cache
// finder's tests, the cache tab's tests and the screenshot: Linux native, Snap and Flatpak
// installs, and Windows' %LOCALAPPDATA% / %APPDATA%.
#include <cstdint>
#include <string>
#include <vector>

#include "cache/BrowserCaches.h"

namespace zelvo::test {

// One cache folder laid out, as the finder should report it.
struct LaidCache {
  std::string browser, profile, kind, path;
  bool operator<(const LaidCache& o) const { return path < o.path; }
  bool operator==(const LaidCache&) const = default;
};

class BrowserHome {
 public:
  // Everything goes below `root`: home/ (with .cache and .config) and Local/ and Roaming/.
  explicit BrowserHome(const std::string& root);

  // Each lays out the browsers of one kind of install and gives the cache folders it made. Every
  // cache folder holds kFilesPerCache files of kBytesPerCache bytes in all, one of them in a
  // sub-folder.
  std::vector<LaidCache> LinuxNative();
  std::vector<LaidCache> Snap();
  std::vector<LaidCache> Flatpak();
  std::vector<LaidCache> Windows();

  // The roots of the layouts above (POSIX fields and Windows fields together).
  CacheRoots Roots() const;

  // Files next to the caches that no emptying may touch (cookies, history, settings, folders that
  // a crafted profile list points at), each holding its own path as content.
  const std::vector<std::string>& Keepers() const { return keepers_; }

  static constexpr int kFilesPerCache = 3;
  static constexpr int kBytesPerCache = 300;

  std::string home, xdgCache, xdgConfig, local, roaming;

 private:
  LaidCache Cache(const std::string& browser, const std::string& profile, const std::string& kind,
                  const std::string& folder, const std::string& relative);
  void Keep(const std::string& folder, const std::string& relative);
  void Text(const std::string& folder, const std::string& relative, const std::string& content);

  std::vector<std::string> keepers_;
};

// A running browser, stood in for by a child process whose program file is named like the
// browser's: a copy of sleep (POSIX) or of the system's ping.exe (Windows) in `scratch`/bin,
// started so that it runs for a minute, and ended when the object goes.
class StandIn {
 public:
  StandIn(const std::string& scratch, const std::string& program);
  ~StandIn() { Stop(); }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;
  void Stop();
  uint64_t Pid() const { return pid_; }

 private:
  uint64_t pid_ = 0;
#ifdef _WIN32
  void* process_ = nullptr;
#endif
};

}  // namespace zelvo::test
