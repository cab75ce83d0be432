#include "platform/PlaceWay.h"

#include <windows.h>

#include "platform/win32/ExactPath.h"
#include "platform/win32/WinText.h"

namespace zelvo::fs {
namespace {

win::UniqueHandle OpenForFacts(const std::wstring& path, bool followLink) {
  return win::UniqueHandle(CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr));
}

FileId IdOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// The path of the open handle as the system names it: links and junctions on the way resolved,
// letter case and short names in their stored form, in the "\\?\" form.
bool FinalPath(HANDLE h, std::wstring& out) {
  // Room for the longest path the system has: some versions (Wine among them) fail on a buffer too
  // small instead of telling the length they need.
  std::wstring buf(32768, L'\0');
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  DWORD n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), kFlags);
  if (n >= buf.size()) {
    buf.resize(n + 1);
    n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), kFlags);
  }
  if (n == 0 || n >= buf.size()) return false;
  buf.resize(n);
  out = win::ExactPath(win::Narrow(buf));
  return true;
}

}  // namespace

bool FindPlaceWay(const std::string& path, PlaceWay& out, bool followFinalLink) {
  out = {};
  const std::wstring exact = win::ExactPath(path);
  win::UniqueHandle self = OpenForFacts(exact, followFinalLink);
  BY_HANDLE_FILE_INFORMATION info;
  if (!self.Valid() || !GetFileInformationByHandle(self.Get(), &info)) return false;
  const bool link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  out.kind = link ? PlaceKind::Link : folder ? PlaceKind::Folder : PlaceKind::File;
  out.steps.push_back({IdOf(info), false});
  // The folders above: from the final path of the entry itself (a folder) or of its folder.
  // Where the system cannot name a handle's path (Wine, past MAX_PATH), the folders above are
  // taken from the path as given: each is still opened and asked for its own identity.
  std::wstring at;
  if (folder && (!link || followFinalLink)) {
    if (!FinalPath(self.Get(), at)) at = exact;
  } else {
    std::wstring holder, name;
    if (!win::SplitLast(exact, holder, name)) return false;
    win::UniqueHandle up = OpenForFacts(holder, true);
    if (!up.Valid()) return false;
    if (!FinalPath(up.Get(), at)) at = holder;
    at += L"\\" + name;
  }
  for (;;) {
    std::wstring holder, name;
    if (!win::SplitLast(at, holder, name)) break;
    win::UniqueHandle up = OpenForFacts(holder, true);
    if (!up.Valid() || !GetFileInformationByHandle(up.Get(), &info)) return false;
    out.steps.push_back({IdOf(info), false});
    at = holder;
  }
  // A volume's root, and a folder where another volume is reached, are tops of their volumes.
  for (std::size_t i = 0; i < out.steps.size(); ++i)
    out.steps[i].mountTop = i + 1 == out.steps.size() || out.steps[i].id.volume != out.steps[i + 1].id.volume;
  return true;
}

}  // namespace zelvo::fs
