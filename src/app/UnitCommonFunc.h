#pragma once

#include <string>

#include "platform/Registry.h"

// The browser cache folder lookups of start-up, over the current user's registry.
namespace zelvo {

// The text value "Cache" of "Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders",
// unchanged ("" when the value or the key is missing, or the key cannot be read).
std::string GetIECachePath(Registry& registry);

// From "DisplayIcon" of "Software\Microsoft\Windows\CurrentVersion\Uninstall\Google Chrome": the
// text before the first "Application", followed by "\User Data\Default\Cache"; or
// "未检测到谷歌浏览器" when that text has fewer than 5 characters (a missing key or value included).
// "" when the key cannot be read. Nothing is created.
std::string GetChromeCachePath(Registry& registry);

}  // namespace zelvo
