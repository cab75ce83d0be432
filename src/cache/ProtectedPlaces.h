#pragma once

#include <string>
#include <vector>

// Places that emptying a folder must never destroy: a folder typed by the user is refused when it
// is one of them or lies above one of them.
namespace zelvo {

struct ProtectedPlaces {
  std::vector<std::string> homes;     // $HOME and the account's home from the user database
  std::vector<std::string> standard;  // Desktop, Documents, Downloads, Pictures, Music, Videos
  std::vector<std::string> system;    // /usr, /etc, ...; the Windows folder, Program Files, ...
  std::string programFolder;          // the folder that holds the running program

  // The places of this computer and user; `programFolder` is the program's own folder.
  static ProtectedPlaces OfThisSystem(const std::string& programFolder);
};

// Why emptying `folder` would destroy a protected place, as a sentence for the user: a
// file-system root, the home folder or a folder above it, a standard folder of the user or a
// folder above it, a system folder or a folder above it, the program's own folder or a folder
// above it. "" when it is none of them. Both the path as written (".." taken away) and the path
// with its links resolved are compared; Windows compares without letter case.
std::string WhyProtected(const std::string& folder, const ProtectedPlaces& places);

}  // namespace zelvo
