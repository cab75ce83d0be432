/*
 * Finds the folder of a symbolic-link layout made by the shell script named in
 * ZELVO_FILEOPS_LINKS_SCRIPT, either from a host folder given in ZELVO_FILEOPS_LINKS or by running
 * the script into a scratch folder, and tells whether a Windows build runs under Wine.
 */
#include "FileopsLinks.h"

#include <cstdlib>

#include "platform/Fs.h"

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef ZELVO_FILEOPS_LINKS_SCRIPT
#error "ZELVO_FILEOPS_LINKS_SCRIPT must name tests/fileops/make-fileops-links.sh"
#endif

namespace zelvo::test {

std::string FileopsLinkLayout(const std::string& name, const std::string& scratch) {
  // A set but empty variable counts as unset. A layout name that is not a folder there also gives
  // "".
  if (const char* host = std::getenv("ZELVO_FILEOPS_LINKS"); host && *host) {
    std::string folder = host;
#ifdef _WIN32
    // Wine shows the host's "/" as drive Z:.
    if (folder[0] == '/') {
      // A host path such as /tmp/l becomes Z:\tmp\l.
      for (char& c : folder)
        if (c == '/') c = '\\';
      folder = "Z:" + folder;
    }
#endif
    const std::string layout = fs::JoinPath(folder, name);
    return fs::IsDirectory(layout) ? layout : std::string();
  }
#ifdef _WIN32
  (void)scratch;
  return {};
#else
  const std::string folder = fs::JoinPath(scratch, "links");
  const std::string command =
      std::string("sh '") + ZELVO_FILEOPS_LINKS_SCRIPT + "' '" + folder + "' >/dev/null 2>&1";
  // Any non-zero exit of the script gives ""; on success the layout path is returned without
  // checking that it exists.
  if (std::system(command.c_str()) != 0) return {};
  return fs::JoinPath(folder, name);
#endif
}

bool RunsUnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine is recognised by ntdll exporting wine_get_version.
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

}  // namespace zelvo::test
