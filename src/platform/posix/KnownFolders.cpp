#include "platform/KnownFolders.h"

#include <dirent.h>

#include <fstream>
#include <memory>

#include "platform/Environment.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

// The folders named in the XDG user-dirs file ("XDG_DESKTOP_DIR="$HOME/Desktop"" and so on).
void AddXdgUserDirs(const std::string& home, std::vector<std::string>& out) {
  std::string config = EnvironmentVariable("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') config = home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    for (const char* key : {"XDG_DESKTOP_DIR=", "XDG_DOCUMENTS_DIR=", "XDG_DOWNLOAD_DIR=",
                            "XDG_PICTURES_DIR=", "XDG_MUSIC_DIR=", "XDG_VIDEOS_DIR="}) {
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

}  // namespace

std::vector<std::string> UserStandardFolders() {
  std::vector<std::string> out;
  const std::string home = fs::HomeFolder();
  if (home.empty()) return out;
  for (const char* name : {"Desktop", "Documents", "Downloads", "Pictures", "Music", "Videos"})
    out.push_back(fs::JoinPath(home, name));
  AddXdgUserDirs(home, out);
  return out;
}

std::vector<std::string> SystemFolders() {
  std::vector<std::string> out = {"/bin",  "/boot", "/dev", "/etc", "/opt", "/proc",
                                  "/sbin", "/srv",  "/sys", "/usr", "/var"};
  // /lib, /lib32, /lib64, /libx32 and whatever else of that kind the system has.
  std::unique_ptr<DIR, int (*)(DIR*)> root(opendir("/"), closedir);
  out.push_back("/lib");
  if (root)
    while (const dirent* entry = readdir(root.get())) {
      const std::string name = entry->d_name;
      if (name.starts_with("lib") && name != "lib") out.push_back("/" + name);
    }
  return out;
}

}  // namespace zelvo
