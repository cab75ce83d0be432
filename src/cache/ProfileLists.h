#pragma once

#include <string>
#include <vector>

// The profile lists that browsers keep: the Chromium family's "Local State" (JSON) and Firefox's
// "profiles.ini". Only names that are a single folder name are given back, so that a crafted
// file can never point the cache finder outside the browser's own folder. Reading costs time in
// proportion to the text, whatever it holds.
namespace zelvo {

struct ChromiumProfile {
  std::string folder;  // the profile's folder name ("Default", "Profile 3", ...)
  std::string name;    // the name the user gave it ("" when none is written)
};

// The profiles under "profile" -> "info_cache" of a Local State text, in the order written, with
// the "name" of each. Nothing for a text that is not such JSON.
std::vector<ChromiumProfile> ChromiumProfiles(const std::string& json);

// Only the folder names of ChromiumProfiles.
std::vector<std::string> ProfilesInLocalState(const std::string& json);

struct FirefoxProfile {
  std::string path;  // as written, with '/' between parts (relative to the profiles.ini folder, or absolute)
  bool relative = true;  // IsRelative=1
  std::string name;      // Name=, the name the user gave it
};

// The [Profile*] sections of a profiles.ini text. A relative path with "." or ".." parts is left out.
std::vector<FirefoxProfile> ProfilesInIni(const std::string& ini);

// True for a name that is one plain folder name: not empty, not "." or "..", no separator.
bool IsPlainName(const std::string& name);

// Reads a small regular file whole ("" when it is missing, not a regular file (a FIFO, device,
// folder), cannot be read, or is larger than `limit` bytes). Never blocks, never writes.
std::string ReadSmallFile(const std::string& path, std::size_t limit = 16u << 20);

}  // namespace zelvo
