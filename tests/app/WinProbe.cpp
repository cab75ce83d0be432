// win_probe: what another Windows program sees of the running window, for the session tests
// under Wine.
//   win_probe hotkey        exit 0 when Ctrl+F12 can be registered (it is released again at
//                           once), 1 when the system refuses it (another program holds it)
//   win_probe find TITLE    exit 0 when a top-level window titled TITLE exists, else 1
//   win_probe close TITLE   asks that window to close (WM_CLOSE); exit 1 when there is none
#include <windows.h>

// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstdio>
#include <string>

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) {
    std::fprintf(stderr, "usage: win_probe hotkey | find TITLE | close TITLE\n");
    return 2;
  }
  const std::wstring command = argv[1];
  if (command == L"hotkey" && argc == 2) {
    constexpr int kId = 0x5a1;
    if (!RegisterHotKey(nullptr, kId, MOD_CONTROL, VK_F12)) {
      std::printf("Ctrl+F12 refused (error %lu)\n", GetLastError());
      return 1;
    }
    UnregisterHotKey(nullptr, kId);
    std::printf("Ctrl+F12 free\n");
    return 0;
  }
  if ((command == L"find" || command == L"close") && argc == 3) {
    HWND window = FindWindowW(nullptr, argv[2]);
    if (!window) return 1;
    if (command == L"close") PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
  }
  std::fprintf(stderr, "usage: win_probe hotkey | find TITLE | close TITLE\n");
  return 2;
}
