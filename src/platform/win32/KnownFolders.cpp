#include "platform/KnownFolders.h"

// windows.h comes before the headers that build on it.
#include <windows.h>
//
#include <shlobj.h>

#include "platform/Environment.h"
#include "platform/Fs.h"
#include "platform/win32/WinText.h"

namespace zelvo {
namespace {

void AddShellFolder(int csidl, std::vector<std::string>& out) {
  wchar_t path[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK && path[0])
    out.push_back(win::Narrow(path));
}

void AddVariable(const char* name, std::vector<std::string>& out) {
  const std::string value = EnvironmentVariable(name);
  if (!value.empty()) out.push_back(value);
}

}  // namespace

std::vector<std::string> UserStandardFolders() {
  std::vector<std::string> out;
  for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_MYPICTURES, CSIDL_MYMUSIC, CSIDL_MYVIDEO})
    AddShellFolder(csidl, out);
  const std::string home = fs::HomeFolder();
  if (!home.empty())
    for (const char* name : {"Desktop", "Documents", "Downloads", "Pictures", "Music", "Videos"})
      out.push_back(fs::JoinPath(home, name));
  return out;
}

std::vector<std::string> SystemFolders() {
  std::vector<std::string> out;
  for (int csidl : {CSIDL_WINDOWS, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_COMMON_APPDATA})
    AddShellFolder(csidl, out);
  for (const char* name :
       {"SystemRoot", "windir", "ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "ProgramData"})
    AddVariable(name, out);
  return out;
}

}  // namespace zelvo
