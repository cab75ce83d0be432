/*
 * Answers questions about drive letters. The candidates are C: through Z:, and for each one the
 * code can tell whether a disk is present and what kind of drive it is. It also gives a drive's
 * root and tells whether a path is the root of its volume. Both DiskInDrive and TypeOf go through
 * LetterRoot, so any input that does not start with a letter and a colon gives false or NoRootDir.
 */
#include "platform/Volumes.h"

#include <windows.h>

#include <cwchar>

#include "platform/win32/WinText.h"

namespace zelvo {
namespace {

// "C:" (or "c:", "C:\") to its root "C:\"; "" for anything that is not a drive letter.
std::wstring LetterRoot(const std::string& drive) {
  if (drive.size() < 2 || drive[1] != ':') return {};
  char letter = drive[0];
  // Lower case is folded, so "c:" becomes "C:\".
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return {};
  return std::wstring{static_cast<wchar_t>(letter), L':', L'\\'};
}

class Win32Volumes : public VolumeSource {
 public:
  std::vector<std::string> Candidates() override {
    std::vector<std::string> drives;
    for (char letter = 'C'; letter <= 'Z'; ++letter) drives.push_back(std::string{letter, ':'});
    return drives;
  }

  bool DiskInDrive(const std::string& drive) override {
    const std::wstring root = LetterRoot(drive);
    if (root.empty()) return false;
    // No "insert a disk" dialog for an empty drive; the previous mode comes back afterwards.
    win::QuietErrorMode quiet;
    ULARGE_INTEGER available, total, free;
    return GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free) != 0;
  }

  DriveType TypeOf(const std::string& drive) override {
    const std::wstring root = LetterRoot(drive);
    if (root.empty()) return DriveType::NoRootDir;
    const UINT type = GetDriveTypeW(root.c_str());
    // The cast takes the system's number as the enumerator's value, and any number above RamDisk
    // becomes Unknown.
    if (type > static_cast<UINT>(DriveType::RamDisk)) return DriveType::Unknown;
    return static_cast<DriveType>(type);
  }
};

}  // namespace

std::string DriveRoot(const std::string& drive) {
  // "C:" becomes "C:\", and "C:\" is kept as it is.
  if (!drive.empty() && (drive.back() == '\\' || drive.back() == '/')) return drive;
  return drive + '\\';
}

std::unique_ptr<VolumeSource> CreateSystemVolumeSource() {
  return std::make_unique<Win32Volumes>();
}

bool IsVolumeRoot(const std::string& path) {
  const std::wstring w = win::Widen(path);
  std::wstring full(MAX_PATH, L'\0');
  DWORD n = GetFullPathNameW(w.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // When the buffer is too small, `n` is the size needed, so one retry with that size suffices.
  if (n >= full.size()) {
    full.resize(n + 1);
    n = GetFullPathNameW(w.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (n == 0 || n >= full.size()) return false;
  full.resize(n);
  // A trailing separator is added because the volume path ends in one; "C:" must compare as "C:\".
  if (full.back() != L'\\' && full.back() != L'/') full.push_back(L'\\');
  std::wstring volume(full.size() + 1, L'\0');
  if (!GetVolumePathNameW(full.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) return false;
  volume.resize(wcslen(volume.c_str()));
  // The case-insensitive match means "C:\Windows" gives volume "C:\" against "C:\Windows\", so the
  // result is false, while "c:\" matches "C:\".
  return CompareStringOrdinal(volume.c_str(), static_cast<int>(volume.size()), full.c_str(),
                              static_cast<int>(full.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace zelvo
