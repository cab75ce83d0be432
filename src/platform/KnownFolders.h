#pragma once

#include <string>
#include <vector>

// Folders that the system and the user's desktop give a meaning to.
namespace zelvo {

// The user's standard folders that exist or are configured: Desktop, Documents, Downloads,
// Pictures, Music and Videos (POSIX: the XDG user folders and the usual names in the home folder;
// Windows: the known folders of the shell). Paths without a trailing separator.
std::vector<std::string> UserStandardFolders();

// The folders of the operating system itself (POSIX: /bin /boot /dev /etc /lib* /opt /proc /sbin
// /srv /sys /usr /var; Windows: the Windows folder, Program Files in each of its forms, and
// ProgramData).
std::vector<std::string> SystemFolders();

}  // namespace zelvo
