/*
 * Reads a settings file into `text`, but only when the open handle is a disk file and not a folder
 * or a device, and only when it is no larger than `limit`. It reports the result as Missing,
 * Failed, NotRegular, TooLarge or Read. `text` is cleared first, so every outcome except Read
 * leaves it empty.
 */
#include "platform/SettingsFile.h"

#include <windows.h>

#include "platform/win32/ExactPath.h"
#include "platform/win32/WinText.h"

namespace zelvo::fs {

SettingsRead ReadSettingsFile(const std::string& path, std::size_t limit, std::string& text) {
  text.clear();
  win::UniqueHandle file(CreateFileW(win::ExactPath(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? SettingsRead::Missing
                                                                          : SettingsRead::Failed;
  }
  // Only a file on a disk: never a pipe, a console or another device, never a folder.
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.Get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return SettingsRead::NotRegular;
  const uint64_t size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // The size is checked before any reading, so an oversized file is refused without being read.
  if (size > limit) return SettingsRead::TooLarge;
  std::string got;
  std::size_t at = 0;
  for (;;) {
    got.resize(at + 65536);
    DWORD n = 0;
    if (!ReadFile(file.Get(), got.data() + at, 65536, &n, nullptr)) return SettingsRead::Failed;
    at += n;
    // Others may write to the file while it is open, so growth during the read is caught here as
    // well.
    if (at > limit) return SettingsRead::TooLarge;
    // A read that succeeds with zero bytes means end of file.
    if (n == 0) break;
  }
  got.resize(at);
  text = std::move(got);
  return SettingsRead::Read;
}

}  // namespace zelvo::fs
