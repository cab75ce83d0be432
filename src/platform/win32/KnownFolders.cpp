/*
 * Gathers candidate folders for the current user and for the system from several sources: the
 * shell's folder table, environment variables, the home folder with common subfolder names, and
 * the profiles folder. Sources may name the same folder more than once, and nothing here removes
 * repeats. A source that fails or yields empty text adds nothing.
 */
#include "platform/KnownFolders.h"

// windows.h comes before the headers that build on it.
#include <windows.h>
//
#include <shlobj.h>
#include <userenv.h>

#include "platform/Environment.h"
#include "platform/Fs.h"
#include "platform/win32/WinText.h"

namespace zelvo {
namespace {

void AddShellFolder(int csidl, std::vector<std::string>& out) {
  wchar_t path[MAX_PATH] = {};
  // Only S_OK with non-empty text counts. SHGFP_TYPE_CURRENT asks where the folder is now, not
  // where it would be by default.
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
  for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_MYPICTURES, CSIDL_MYMUSIC, CSIDL_MYVIDEO,
                    CSIDL_TEMPLATES})
    AddShellFolder(csidl, out);
  const std::string home = fs::HomeFolder();
  if (!home.empty())
    for (const char* name : {"Desktop", "Documents", "Downloads", "Pictures", "Music", "Videos"})
      out.push_back(fs::JoinPath(home, name));
  return out;
}

std::vector<std::string> AccountHomes() {
  std::vector<std::string> out;
  for (const std::string& home : {fs::HomeFolder(), fs::AccountHomeFolder()})
    if (!home.empty()) out.push_back(home);
  // Every folder of the profiles folder (C:\Users) is an account's profile.
  DWORD size = 0;
  // Asked with no buffer, the call fails but sets size to the characters needed, terminator
  // included: C:\Users gives 9.
  GetProfilesDirectoryW(nullptr, &size);
  if (size == 0) return out;
  std::wstring profiles(size, L'\0');
  if (!GetProfilesDirectoryW(profiles.data(), &size)) return out;
  // Drops the terminator and anything after it, so 9 characters become 8.
  profiles.resize(wcslen(profiles.c_str()));
  const std::string folder = win::Narrow(profiles);
  fs::DirReader reader(folder);
  while (reader.Next())
    if (reader.Type() == fs::EntryType::Directory) out.push_back(fs::JoinPath(folder, reader.Name()));
  return out;
}

std::vector<std::string> UserSettingsFolders() {
  std::vector<std::string> out;
  AddShellFolder(CSIDL_APPDATA, out);
  AddShellFolder(CSIDL_LOCAL_APPDATA, out);
  AddVariable("APPDATA", out);
  AddVariable("LOCALAPPDATA", out);
  const std::string home = fs::HomeFolder();
  if (!home.empty()) {
    out.push_back(fs::JoinPath(home, "AppData"));
    out.push_back(fs::JoinPath(home, "AppData\\Roaming"));
    out.push_back(fs::JoinPath(home, "AppData\\Local"));
    // Secrets and settings that programs keep in the profile as on other systems (OpenSSH, GnuPG).
    for (const char* name : {".ssh", ".gnupg", ".pki", ".password-store", ".config", ".local"})
      out.push_back(fs::JoinPath(home, name));
  }
  return out;
}

SystemPlaces SystemFolders() {
  SystemPlaces places;
  AddShellFolder(CSIDL_WINDOWS, places.own);
  AddVariable("SystemRoot", places.own);
  AddVariable("windir", places.own);
  // Each Windows folder found gets its Temp subfolder in places.free. There can be up to three,
  // possibly the same folder reached through different sources.
  for (const std::string& windows : std::vector<std::string>(places.own))
    places.free.push_back(fs::JoinPath(windows, "Temp"));
  // Program and common data folders go to places.kept, first from the shell and then from the
  // environment.
  for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_COMMON_APPDATA})
    AddShellFolder(csidl, places.kept);
  for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "ProgramData"})
    AddVariable(name, places.kept);
  return places;
}

}  // namespace zelvo
