#pragma once

#include <string>
#include <vector>

// Folders that the system and the user's desktop give a meaning to. Finding them reads settings
// only and creates nothing.
namespace zelvo {

// The user's standard folders that exist or are configured: Desktop, Documents, Downloads,
// Pictures, Music, Videos, Templates and Public (POSIX: the XDG user folders and the usual names
// in the home folder; Windows: the known folders of the shell). Paths without a trailing
// separator.
std::vector<std::string> UserStandardFolders();

// The home folder of every account of the machine (POSIX: the user database; Windows: the
// folders of the profiles folder), the current user's included.
std::vector<std::string> AccountHomes();

// The current user's folders of secrets and settings (POSIX: ~/.ssh, ~/.gnupg, ~/.pki,
// ~/.password-store, ~/.config, ~/.local and the XDG config and data folders; Windows: AppData,
// AppData\Roaming and AppData\Local).
std::vector<std::string> UserSettingsFolders();

// The folders of the operating system and the software installed on it.
struct SystemPlaces {
  // The system's own folders, protected with everything inside them on their file system
  // (POSIX: /bin /boot /dev /etc /lib* /proc /run /sbin /sys /usr; Windows: the Windows folder).
  std::vector<std::string> own;
  // Folders inside those that belong to the users (POSIX: /usr/local; Windows: the Windows
  // folder's Temp).
  std::vector<std::string> free;
  // Folders protected themselves with every folder above them, their insides left to the user
  // (POSIX: /opt /srv /var /tmp; Windows: Program Files in each of its forms and ProgramData).
  std::vector<std::string> kept;
};
SystemPlaces SystemFolders();

}  // namespace zelvo
