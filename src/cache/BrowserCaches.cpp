/*
 * Finds the cache folders of Chromium-family browsers and of Firefox for the current user, across
 * native, Snap, Flatpak and Windows locations. FindBrowserCaches walks the kChromium table and
 * builds an Install for each place a browser may live: data folders, where "Local State" or
 * "profiles.ini" is read, and cache bases. Finder reads profiles from those files and from folder
 * names, then appends each existing cache folder to the caller's vector. Its seen_ set of file ids
 * stops one folder reached by two paths from being listed twice. CacheRoots::FromEnvironment
 * supplies the roots: LOCALAPPDATA and APPDATA on Windows, otherwise home and the XDG folders.
 */
#include "cache/BrowserCaches.h"

#include <algorithm>
#include <set>

#include "cache/ProfileLists.h"
#include "platform/Environment.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

// Where one Chromium-family browser keeps its data on each system.
struct ChromiumLayout {
  const char* browser;
  const char* xdgFolder;           // below $XDG_CONFIG_HOME and $XDG_CACHE_HOME ("" for none)
  const char* snap;                // the Snap name ("" for none)
  const char* flatpak;             // the Flatpak application id ("" for none)
  // Both slots are walked by FindBrowserCaches, so one browser can have two Windows data folders
  // (chrome-unstable has Dev and SxS); a nullptr slot is skipped.
  const char* windowsUserData[2];  // below %LOCALAPPDATA% (nullptr for none)
};

const ChromiumLayout kChromium[] = {
    {"chrome", "google-chrome", "", "com.google.Chrome", {"Google/Chrome/User Data", nullptr}},
    {"chrome-beta", "google-chrome-beta", "", "", {"Google/Chrome Beta/User Data", nullptr}},
    {"chrome-unstable",
     "google-chrome-unstable",
     "",
     "com.google.ChromeDev",
     {"Google/Chrome Dev/User Data", "Google/Chrome SxS/User Data"}},
    {"chromium", "chromium", "chromium", "org.chromium.Chromium", {"Chromium/User Data", nullptr}},
    {"edge", "microsoft-edge", "", "com.microsoft.Edge", {"Microsoft/Edge/User Data", nullptr}},
    {"brave",
     "BraveSoftware/Brave-Browser",
     "brave",
     "com.brave.Browser",
     {"BraveSoftware/Brave-Browser/User Data", nullptr}},
    {"vivaldi", "vivaldi", "vivaldi", "com.vivaldi.Vivaldi", {"Vivaldi/User Data", nullptr}},
    {"opera", "opera", "opera", "com.opera.Opera", {nullptr, nullptr}},
};

// Holds firefox as well as every kChromium id, so BrowserDisplayName and IsKnownBrowser cover each
// browser id the finder writes.
const struct {
  const char* id;
  const char* name;
} kNames[] = {
    {"chrome", "Chrome"},
    {"chrome-beta", "Chrome Beta"},
    {"chrome-unstable", "Chrome Unstable"},
    {"chromium", "Chromium"},
    {"edge", "Microsoft Edge"},
    {"brave", "Brave"},
    {"vivaldi", "Vivaldi"},
    {"opera", "Opera"},
    {"firefox", "Firefox"},
};

// One install of a browser: where its profiles are listed and where its caches may lie. The
// cache folders of a profile sit at the same place below each of `cacheBases`.
struct Install {
  // These folders are also passed as the lock folders of every Chromium result; a Snap install
  // lists both its common and its current folder.
  std::vector<std::string> dataFolders;  // hold "Local State" / "profiles.ini" and the lock
  std::vector<std::string> cacheBases;
};

// Joins a folder and a relative path written with '/'.
std::string Below(const std::string& folder, const std::string& relative) {
  // An empty root gives an empty path, so every path built below a missing root stays empty and
  // IsRealFolder rejects it. Empty segments are skipped: Below("/h", "a//b/") joins only "a" and
  // "b". The loop runs while from <= size so that the last segment is joined.
  if (folder.empty()) return {};
  std::string path = folder;
  std::size_t from = 0;
  while (from <= relative.size()) {
    std::size_t to = relative.find('/', from);
    if (to == std::string::npos) to = relative.size();
    if (to > from) path = fs::JoinPath(path, relative.substr(from, to - from));
    from = to + 1;
  }
  return path;
}

// True for an existing folder that is not itself a link.
bool IsRealFolder(const std::string& path) {
  if (path.empty()) return false;
  // Links and junctions are rejected, so only folders that exist in their own right are reported.
  const uint32_t attributes = fs::GetAttributes(path);
  return attributes != fs::kInvalidAttributes && (attributes & fs::kAttrDirectory) &&
         !(attributes & fs::kAttrReparsePoint);
}

class Finder {
 public:
  explicit Finder(std::vector<BrowserCache>& out) : out_(out) {}

  // One profile (or the whole browser: profile "") of one install.
  struct Profile {
    std::string folder;  // the profile's folder name
    std::string name;    // the name the user gave it
    std::string path;    // where it lies
  };

  // A folder whose file id is already in seen_ is dropped, so a cache reached through two bases or
  // data folders appears once; if GetFileId fails, the folder is added without that check.
  void Add(const std::string& browser, const Profile& profile, const char* kind, const std::string& path,
           const std::vector<std::string>& lockFolders) {
    if (!IsRealFolder(path)) return;
    fs::FileId id;
    if (fs::GetFileId(path, id)) {
      if (!seen_.insert({id.volume, id.index}).second) return;
    }
    out_.push_back({browser, profile.folder, profile.name, kind, path, lockFolders, profile.path});
  }

  // Profiles come first from each data folder's "Local State", then from "Default" and "Profile N"
  // folders found in the cache bases, sorted for a stable order. known keeps only the first entry
  // per folder name, so a name from Local State wins over a bare folder entry.
  void Chromium(const std::string& browser, const Install& install, bool baseIsProfile) {
    std::vector<ChromiumProfile> profiles;
    std::set<std::string> known;
    auto addProfile = [&](const ChromiumProfile& p) {
      if (IsPlainName(p.folder) && known.insert(p.folder).second) profiles.push_back(p);
    };
    for (const std::string& data : install.dataFolders) {
      if (data.empty()) continue;
      for (const ChromiumProfile& p : ChromiumProfiles(ReadSmallFile(fs::JoinPath(data, "Local State"))))
        addProfile(p);
    }
    for (const std::string& base : install.cacheBases) {
      if (!IsRealFolder(base)) continue;
      std::vector<std::string> names;
      fs::DirReader reader(base);
      while (reader.Next()) names.push_back(reader.Name());
      std::sort(names.begin(), names.end());
      for (const std::string& name : names)
        if (name == "Default" || IsNumberedProfile(name)) addProfile({name, {}});
    }
    for (const ChromiumProfile& p : profiles)
      for (const std::string& base : install.cacheBases)
        AddChromiumProfile(browser, {p.folder, p.name, Below(base, p.folder)}, install);
    // With baseIsProfile (Opera) each base is itself treated as a profile, named after the last
    // part of the first data folder, for example "Opera Stable".
    if (baseIsProfile)
      for (const std::string& base : install.cacheBases)
        AddChromiumProfile(browser, {LastName(install.dataFolders.front()), {}, base}, install);
    // Shader caches lie at the base and not inside a profile, so they are added with profile
    // folder "".
    for (const std::string& base : install.cacheBases)
      for (const char* shader : {"GrShaderCache", "ShaderCache"})
        Add(browser, {"", {}, base}, kKindShaderCache, Below(base, shader), install.dataFolders);
  }

  // For a relative profile path in profiles.ini, e.g. root "/h/.mozilla/firefox" and path
  // "abc.default", both /h/.cache/mozilla/firefox/abc.default/cache2 and
  // /h/.mozilla/firefox/abc.default/cache2 are tried; the profile folder is the lock folder.
  void Firefox(const std::vector<std::string>& profileRoots, const std::string& cacheRoot) {
    for (const std::string& root : profileRoots) {
      if (root.empty()) continue;
      for (const FirefoxProfile& p : ProfilesInIni(ReadSmallFile(fs::JoinPath(root, "profiles.ini")))) {
        const std::string profileFolder = p.relative ? Below(root, Slashed(p.path)) : p.path;
        // The profile is named by the last part of its path; a path whose last part IsPlainName
        // refuses is skipped.
        const std::string name = LastName(Slashed(p.path));
        if (!IsPlainName(name)) continue;
        const Profile profile{name, p.name, profileFolder};
        if (p.relative)
          Add("firefox", profile, kKindCache, Below(Below(cacheRoot, Slashed(p.path)), "cache2"),
              {profileFolder});
        // A folder named by an absolute path may lie anywhere: it must look like Firefox's cache.
        const std::string cache = Below(profileFolder, "cache2");
        if (p.relative || LooksLikeFirefoxCache(cache))
          Add("firefox", profile, kKindCache, cache, {profileFolder});
      }
    }
  }

 private:
  static bool IsNumberedProfile(const std::string& name) {
    // "Profile " has 8 characters, and at least one digit must follow: "Profile 3" passes,
    // "Profile " and "Profile 3a" do not.
    if (!name.starts_with("Profile ") || name.size() == 8) return false;
    for (std::size_t i = 8; i < name.size(); ++i)
      if (name[i] < '0' || name[i] > '9') return false;
    return true;
  }

  // profiles.ini paths may use backslashes, and Below splits only on '/', so they are turned into
  // slashes first.
  static std::string Slashed(std::string path) {
    for (char& c : path)
      if (c == '\\') c = '/';
    return path;
  }

  // Trailing separators are dropped first, so "a/b/" gives "b"; a path without a separator comes
  // back whole.
  static std::string LastName(const std::string& path) {
    std::string p = path;
    while (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    const std::size_t at = p.find_last_of("/\\");
    return at == std::string::npos ? p : p.substr(at + 1);
  }

  // Firefox's cache2 folder holds its "entries" folder and its index (or the "doomed" folder).
  static bool LooksLikeFirefoxCache(const std::string& cache2) {
    // The index must be a plain file, neither a folder nor a link.
    if (!IsRealFolder(Below(cache2, "entries"))) return false;
    const uint32_t index = fs::GetAttributes(Below(cache2, "index"));
    return (index != fs::kInvalidAttributes && !(index & (fs::kAttrDirectory | fs::kAttrReparsePoint))) ||
           IsRealFolder(Below(cache2, "doomed"));
  }

  void AddChromiumProfile(const std::string& browser, const Profile& profile, const Install& install) {
    const std::string& folder = profile.path;
    if (!IsRealFolder(folder)) return;
    // Newer versions keep the cache's data in Cache/Cache_Data.
    const std::string cache = Below(folder, "Cache");
    const std::string cacheData = Below(cache, "Cache_Data");
    // Cache_Data is taken when it exists, otherwise Cache itself.
    Add(browser, profile, kKindCache, IsRealFolder(cacheData) ? cacheData : cache, install.dataFolders);
    Add(browser, profile, kKindCodeCache, Below(folder, "Code Cache"), install.dataFolders);
    Add(browser, profile, kKindGpuCache, Below(folder, "GPUCache"), install.dataFolders);
  }

  std::vector<BrowserCache>& out_;
  // Shared by every Chromium and Firefox call of one FindBrowserCaches run, which is what removes
  // duplicates across installs.
  std::set<std::pair<uint64_t, uint64_t>> seen_;
};

// The XDG folders of Linux; Windows has its own.
[[maybe_unused]] std::string OrDefault(const std::string& value, const std::string& home, const char* below) {
  // An XDG variable counts only when it holds an absolute path. Otherwise home plus `below` is
  // used: with XDG_CACHE_HOME unset and home "/home/u" this gives "/home/u/.cache", and with an
  // empty home it gives "".
  if (!value.empty() && fs::IsAbsolute(value)) return value;
  return Below(home, below);
}

}  // namespace

CacheRoots CacheRoots::FromEnvironment() {
  CacheRoots roots;
#ifdef _WIN32
  roots.localAppData = EnvironmentVariable("LOCALAPPDATA");
  roots.appData = EnvironmentVariable("APPDATA");
#else
  // A relative HOME would name folders below whatever folder the program was started in.
  if (const std::string home = fs::HomeFolder(); fs::IsAbsolute(home)) roots.home = home;
  roots.xdgCache = OrDefault(EnvironmentVariable("XDG_CACHE_HOME"), roots.home, ".cache");
  roots.xdgConfig = OrDefault(EnvironmentVariable("XDG_CONFIG_HOME"), roots.home, ".config");
#endif
  return roots;
}

std::vector<BrowserCache> FindBrowserCaches(const CacheRoots& r) {
  std::vector<BrowserCache> out;
  Finder find(out);
  for (const ChromiumLayout& b : kChromium) {
    // Opera has no Windows User Data entry; its Windows folders come from the APPDATA branch
    // below.
    const bool opera = std::string(b.browser) == "opera";
    if (!r.xdgConfig.empty()) {
      const std::string config = Below(r.xdgConfig, b.xdgFolder);
      find.Chromium(b.browser, {{config}, {Below(r.xdgCache, b.xdgFolder), config}}, opera);
    }
    // The flag tests for a non-empty Snap name. Snap installs read profiles from common and
    // current, and look for caches under common/.cache and in both of those folders.
    if (*b.snap && !r.home.empty()) {
      const std::string snap = Below(r.home, std::string("snap/") + b.snap);
      const std::string common = Below(snap, std::string("common/") + b.xdgFolder);
      const std::string current = Below(snap, std::string("current/.config/") + b.xdgFolder);
      find.Chromium(
          b.browser,
          {{common, current}, {Below(snap, std::string("common/.cache/") + b.xdgFolder), common, current}},
          opera);
    }
    if (*b.flatpak && !r.home.empty()) {
      const std::string app = Below(r.home, std::string(".var/app/") + b.flatpak);
      const std::string config = Below(app, std::string("config/") + b.xdgFolder);
      find.Chromium(b.browser, {{config}, {Below(app, std::string("cache/") + b.xdgFolder), config}}, opera);
    }
    // On Windows the User Data folder is both the data folder and the only cache base.
    for (const char* userData : b.windowsUserData)
      if (userData && !r.localAppData.empty()) {
        const std::string folder = Below(r.localAppData, userData);
        find.Chromium(b.browser, {{folder}, {folder}}, false);
      }
    if (opera && !r.appData.empty()) {
      const std::string roaming = Below(r.appData, "Opera Software/Opera Stable");
      // Opera's Windows profile lies in roaming data with its cache in local data; with
      // LOCALAPPDATA unset that base is "" and gets skipped.
      find.Chromium(b.browser, {{roaming}, {Below(r.localAppData, "Opera Software/Opera Stable"), roaming}},
                    true);
    }
  }
  // Firefox roots are tried natively, under Snap and under Flatpak, each pairing profile roots
  // with the cache root at matching relative paths.
  if (!r.home.empty()) {
    find.Firefox({Below(r.home, ".mozilla/firefox"), Below(r.xdgConfig, "mozilla/firefox")},
                 Below(r.xdgCache, "mozilla/firefox"));
    find.Firefox({Below(r.home, "snap/firefox/common/.mozilla/firefox")},
                 Below(r.home, "snap/firefox/common/.cache/mozilla/firefox"));
    const std::string app = Below(r.home, ".var/app/org.mozilla.firefox");
    find.Firefox({Below(app, ".mozilla/firefox"), Below(app, "config/mozilla/firefox")},
                 Below(app, "cache/mozilla/firefox"));
  }
  // On Windows, profiles lie under APPDATA and their caches under LOCALAPPDATA.
  if (!r.appData.empty())
    find.Firefox({Below(r.appData, "Mozilla/Firefox")}, Below(r.localAppData, "Mozilla/Firefox"));
  return out;
}

std::string BrowserDisplayName(const std::string& browser) {
  for (const auto& n : kNames)
    if (browser == n.id) return n.name;
  // An id not in kNames is shown as it is.
  return browser;
}

bool IsKnownBrowser(const std::string& browser) {
  for (const auto& n : kNames)
    if (browser == n.id) return true;
  return false;
}

}  // namespace zelvo
