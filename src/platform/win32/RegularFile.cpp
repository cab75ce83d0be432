#include "platform/win32/RegularFile.h"

#include "platform/Fs.h"
#include "platform/win32/ExactPath.h"

namespace zelvo::win {
namespace {

// True for a path that reaches past the volumes into the device namespace: the "\\.\" form, and
// every "\\?\" form but a drive's ("\\?\C:\") and a share's ("\\?\UNC\").
bool NamesDevice(const std::wstring& exact) {
  if (exact.size() >= 4 && exact[2] == L'.') return true;
  return RootLength(exact) == 0;
}

HANDLE Refuse(HANDLE h, int error) {
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  SetLastError(static_cast<DWORD>(error));
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE OpenRegularFile(const std::string& path, bool followLinks) {
  const std::wstring exact = ExactPath(path);
  if (exact.empty() || NamesDevice(exact)) return Refuse(INVALID_HANDLE_VALUE, fs::kErrorNotRegular);
  const HANDLE h = CreateFileW(
      exact.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
      nullptr);
  if (h == INVALID_HANDLE_VALUE) return h;
  if (GetFileType(h) != FILE_TYPE_DISK) return Refuse(h, fs::kErrorNotRegular);
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return Refuse(h, static_cast<int>(GetLastError()));
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Refuse(h, fs::kErrorIsFolder);
  if (!followLinks && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return Refuse(h, fs::kErrorIsLink);
  return h;
}

}  // namespace zelvo::win
