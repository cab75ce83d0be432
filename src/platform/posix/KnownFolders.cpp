#include "platform/KnownFolders.h"

#include <dirent.h>
#include <pwd.h>

#include <memory>
#include <mutex>

#include "platform/Environment.h"
#include "platform/Fs.h"
#include "platform/SettingsFile.h"

namespace zelvo {
namespace {

// $XDG_..._HOME when it is an absolute path, else the folder `below` of the home folder.
std::string XdgFolder(const char* variable, const std::string& home, const char* below) {
  std::string value = EnvironmentVariable(variable);
  if (!value.empty() && value[0] == '/') return value;
  return home.empty() ? std::string() : home + "/" + below;
}

// The folders named in the XDG user-dirs file ("XDG_DESKTOP_DIR="$HOME/Desktop"" and so on).
void AddXdgUserDirs(const std::string& home, std::vector<std::string>& out) {
  const std::string config = XdgFolder("XDG_CONFIG_HOME", home, ".config");
  std::string text;
  if (config.empty() || fs::ReadSettingsFile(config + "/user-dirs.dirs", fs::kSettingsFileLimit, text) !=
                            fs::SettingsRead::Read)
    return;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    for (const char* key :
         {"XDG_DESKTOP_DIR=", "XDG_DOCUMENTS_DIR=", "XDG_DOWNLOAD_DIR=", "XDG_PICTURES_DIR=",
          "XDG_MUSIC_DIR=", "XDG_VIDEOS_DIR=", "XDG_TEMPLATES_DIR=", "XDG_PUBLICSHARE_DIR="}) {
      if (!line.starts_with(key)) continue;
      std::string value = line.substr(std::char_traits<char>::length(key));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      if (value.starts_with("$HOME")) value = home + value.substr(5);
      while (value.size() > 1 && value.back() == '/') value.pop_back();
      // "$HOME/" alone means "no such folder": the home folder is protected on its own account.
      if (!value.empty() && value[0] == '/' && value != home) out.push_back(value);
    }
  }
}

// The home folder when it is an absolute path ("" otherwise: a relative HOME names no place).
std::string AbsoluteHome() {
  const std::string home = fs::HomeFolder();
  return fs::IsAbsolute(home) ? home : std::string();
}

}  // namespace

std::vector<std::string> UserStandardFolders() {
  std::vector<std::string> out;
  const std::string home = AbsoluteHome();
  if (home.empty()) return out;
  for (const char* name :
       {"Desktop", "Documents", "Downloads", "Pictures", "Music", "Videos", "Templates", "Public"})
    out.push_back(fs::JoinPath(home, name));
  AddXdgUserDirs(home, out);
  return out;
}

std::vector<std::string> AccountHomes() {
  std::vector<std::string> out;
  for (const std::string& home : {AbsoluteHome(), fs::AccountHomeFolder()})
    if (!home.empty()) out.push_back(home);
  // The user database is read by one thread at a time: its position is shared by the process.
  static std::mutex reading;
  const std::lock_guard<std::mutex> hold(reading);
  setpwent();
  while (const struct passwd* pw = getpwent())
    if (pw->pw_dir && pw->pw_dir[0] == '/') out.emplace_back(pw->pw_dir);
  endpwent();
  return out;
}

std::vector<std::string> UserSettingsFolders() {
  std::vector<std::string> out;
  const std::string home = AbsoluteHome();
  if (home.empty()) return out;
  for (const char* name : {".ssh", ".gnupg", ".pki", ".password-store", ".config", ".local", ".local/share",
                           ".mozilla", ".var", "snap"})
    out.push_back(home + "/" + name);
  out.push_back(XdgFolder("XDG_CONFIG_HOME", home, ".config"));
  out.push_back(XdgFolder("XDG_DATA_HOME", home, ".local/share"));
  return out;
}

SystemPlaces SystemFolders() {
  SystemPlaces places;
  places.own = {"/bin", "/boot", "/dev", "/etc", "/proc", "/run", "/sbin", "/sys", "/usr", "/lib"};
  // /lib32, /lib64, /libx32 and whatever else of that kind the system has.
  std::unique_ptr<DIR, int (*)(DIR*)> root(opendir("/"), closedir);
  if (root)
    while (const dirent* entry = readdir(root.get())) {
      const std::string name = entry->d_name;
      if (name.starts_with("lib") && name != "lib") places.own.push_back("/" + name);
    }
  places.free = {"/usr/local"};
  places.kept = {"/opt", "/srv", "/var", "/tmp"};
  return places;
}

}  // namespace zelvo
