#pragma once

#include <string>
#include <vector>

// Finding the cache folders of the browsers people use: Chrome (stable, beta, unstable),
// Chromium, Microsoft Edge, Brave, Vivaldi, Opera and Firefox, every profile, on Linux (native,
// Snap and Flatpak installs) and Windows. Only cache folders are found, never the folders that
// hold cookies, history, passwords, sessions, extensions or settings.
namespace zelvo {

// The folders the search starts from. Each is "" when unknown; the search then skips what lies
// below it.
struct CacheRoots {
  std::string home;          // POSIX: the home folder (Snap and Flatpak installs, ~/.mozilla)
  std::string xdgCache;      // POSIX: $XDG_CACHE_HOME, default ~/.cache
  std::string xdgConfig;     // POSIX: $XDG_CONFIG_HOME, default ~/.config
  std::string localAppData;  // Windows: %LOCALAPPDATA%
  std::string appData;       // Windows: %APPDATA%

  // From the environment of this process (a HOME or XDG folder that is not an absolute path is
  // left unknown).
  static CacheRoots FromEnvironment();
};

// The kinds of cache folder.
inline constexpr char kKindCache[] = "cache";
inline constexpr char kKindCodeCache[] = "code-cache";
inline constexpr char kKindGpuCache[] = "gpu-cache";
inline constexpr char kKindShaderCache[] = "shader-cache";

struct BrowserCache {
  std::string
      browser;  // chrome, chrome-beta, chrome-unstable, chromium, edge, brave, vivaldi, opera, firefox
  std::string profile;      // the profile's folder name; "" for a cache of the whole browser
  std::string profileName;  // the name the user gave the profile ("" when the browser keeps none)
  std::string kind;         // one of the kinds above
  std::string path;         // the cache folder
  // The folders whose lock tells that the browser is using this cache: the browser's user-data
  // folders (Chromium family) or the profile folder (Firefox).
  std::vector<std::string> lockFolders;
  // The folder of the profile (or of the whole browser) whose cache this is: it holds settings
  // and is itself never emptied.
  std::string profileFolder;
};

// Every cache folder found below `roots`, browser by browser in the order above, then by
// install, profile and kind. A folder reached twice (through a link) is given once; a cache
// folder that is itself a link is left out, and so is a Firefox cache folder named by an
// absolute path in profiles.ini that does not look like one (its "entries" folder and its index).
// Only the browsers' own files are read; nothing is written or created.
std::vector<BrowserCache> FindBrowserCaches(const CacheRoots& roots);

// The name a person knows the browser by ("Chrome", "Microsoft Edge", ...).
std::string BrowserDisplayName(const std::string& browser);

// True for one of the browser names above.
bool IsKnownBrowser(const std::string& browser);

}  // namespace zelvo
