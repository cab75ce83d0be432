// win_probe: what another Windows program sees of the running window and of the installed
// program, for the session and installer tests under Wine.
//   win_probe hotkey          exit 0 when Ctrl+F12 can be registered (it is released again at
//                             once), 1 when the system refuses it (another program holds it)
//   win_probe find TITLE      exit 0 when a top-level window titled TITLE exists, else 1
//   win_probe close TITLE     asks that window to close (WM_CLOSE); exit 1 when there is none
//   win_probe shortcut LNK    prints the target of the shell link LNK (through IShellLinkW)
//   win_probe version FILE    prints FILE's version resource (GetFileVersionInfoW): the fixed
//                             file version, then NAME=VALUE for each text of each language block,
//                             each line starting with the block's name (080404b0, 040904b0...)
//   win_probe key ROOT KEY    prints NAME=VALUE for each text and number value of the registry
//                             key (ROOT: HKCU or HKLM, 64-bit view); exit 1 when it is missing
// Everything printed is UTF-8.
#include <windows.h>

// After windows.h: shellapi.h, shlobj.h.
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  const int len = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
  std::string out(static_cast<std::size_t>(len > 0 ? len : 0), '\0');
  if (len > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), len, nullptr,
                        nullptr);
  return out;
}

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

int Shortcut(const wchar_t* lnk) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  int rc = 1;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(lnk, STGM_READ))) {
    wchar_t target[MAX_PATH * 4] = {};
    if (SUCCEEDED(link->GetPath(target, MAX_PATH * 4, nullptr, 0)) && target[0]) {
      Print(Utf8(target));
      rc = 0;
    }
  }
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  return rc;
}

int Version(const wchar_t* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return 1;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(path, 0, size, data.data())) return 1;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) && fixed) {
    std::printf("fixed %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  }
  struct Translation {
    WORD language, codePage;
  }* translations = nullptr;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                      &len))
    return 1;
  for (UINT i = 0; i < len / sizeof(Translation); ++i) {
    wchar_t block[16];
    swprintf(block, 16, L"%04x%04x", translations[i].language, translations[i].codePage);
    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"LegalCopyright",
                                L"ProductName", L"ProductVersion", L"OriginalFilename"}) {
      wchar_t* value = nullptr;
      UINT chars = 0;
      const std::wstring query = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
      if (VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &chars) && value)
        Print(Utf8(std::wstring(block) + L" " + name + L"=" + value));
    }
  }
  return 0;
}

int Key(const std::wstring& root, const wchar_t* key) {
  HKEY hive = root == L"HKLM" ? HKEY_LOCAL_MACHINE : root == L"HKCU" ? HKEY_CURRENT_USER : nullptr;
  HKEY h = nullptr;
  if (!hive || RegOpenKeyExW(hive, key, 0, KEY_READ | KEY_WOW64_64KEY, &h) != ERROR_SUCCESS) return 1;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameLen = 256, type = 0, size = 0;
    if (RegEnumValueW(h, i, name, &nameLen, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(size + sizeof(wchar_t));
    nameLen = 256;
    size = static_cast<DWORD>(data.size());
    if (RegEnumValueW(h, i, name, &nameLen, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
      Print(Utf8(std::wstring(name) + L"=" + reinterpret_cast<const wchar_t*>(data.data())));
    } else if (type == REG_DWORD) {
      DWORD number = 0;
      memcpy(&number, data.data(), sizeof number);
      Print(Utf8(name) + "=" + std::to_string(number));
    }
  }
  RegCloseKey(h);
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) {
    std::fprintf(stderr,
                 "usage: win_probe hotkey | find|close TITLE | shortcut LNK | version FILE | key ROOT KEY\n");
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
  if (command == L"shortcut" && argc == 3) return Shortcut(argv[2]);
  if (command == L"version" && argc == 3) return Version(argv[2]);
  if (command == L"key" && argc == 4) return Key(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: win_probe hotkey | find|close TITLE | shortcut LNK | version FILE | key ROOT KEY\n");
  return 2;
}
