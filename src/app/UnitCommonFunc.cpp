#include "app/UnitCommonFunc.h"

#include <optional>

#include "cache/CacheTexts.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char kChromeUninstallKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Google Chrome";

// The folder below Chrome's install folder that holds the cache, with the platform's separator.
std::string CacheSuffix() {
  std::string suffix = "\\User Data\\Default\\Cache";
  for (char& c : suffix)
    if (c == '\\') c = kPathSep;
  return suffix;
}

}  // namespace

std::string GetIECachePath(Registry& registry) {
  const std::optional<std::string> cache = registry.ReadText(kShellFoldersKey, "Cache");
  return cache.value_or(std::string());
}

std::string GetChromeCachePath(Registry& registry) {
  std::optional<std::string> icon = registry.ReadText(kChromeUninstallKey, "DisplayIcon");
  if (!icon) return {};
  // A Chrome installed for every user has its uninstall entry in the machine-wide registry only.
  if (icon->empty()) icon = registry.ReadMachineText(kChromeUninstallKey, "DisplayIcon");
  // The install folder is the text before the first "Application" ("...\Chrome\" of
  // "...\Chrome\Application\chrome.exe,0"). It already ends in a separator, so the result has
  // two before "User Data", which the system accepts.
  const std::size_t at = icon->find("Application");
  const std::string prefix = at == std::string::npos ? std::string() : icon->substr(0, at);
  if (prefix.size() < 5) return kChromeNotFound;
  return prefix + CacheSuffix();
}

bool ChromeFound(const std::string& lookup) {
  return !lookup.empty() && lookup != kChromeNotFound;
}

}  // namespace zelvo
