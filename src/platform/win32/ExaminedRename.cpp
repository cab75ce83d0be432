// Reading a file's head together with its identity, and renaming that file later by its handle,
// only while it is still the same plain file in the same folder.
#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/Fs.h"
#include "platform/ReadUpTo.h"
#include "platform/win32/FileTimes.h"
#include "platform/win32/RegularFile.h"
#include "platform/win32/WinText.h"

namespace zelvo::fs {
namespace {

FileId IdOfInfo(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

}  // namespace

long long ReadHeadAndFacts(const std::string& path, void* buffer, std::size_t n, int& error, HeadFacts& facts,
                           bool followLinks) {
  // Only a file on a volume is opened for reading, never a device of any name.
  const win::UniqueHandle f(win::OpenRegularFile(path, followLinks));
  BY_HANDLE_FILE_INFORMATION info;
  if (!f.Valid() || !GetFileInformationByHandle(f.Get(), &info)) {
    error = static_cast<int>(GetLastError());
    return -1;
  }
  facts.id = IdOfInfo(info);
  facts.size = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
  facts.mtime = win::FromFileTime(info.ftLastWriteTime);
  const long long got = detail::ReadUpTo(
      [&f](char* p, std::size_t count) -> long long {
        const DWORD want = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
        DWORD read = 0;
        if (!ReadFile(f.Get(), p, want, &read, nullptr)) return -1;
        return read;
      },
      buffer, n);
  error = got < 0 ? static_cast<int>(GetLastError()) : 0;
  return got;
}

CheckedRename RenameExaminedFile(const std::string& folder, const FileId& folderId, const std::string& name,
                                 const FileId& fileId, const std::string& newName) {
  if (!IsPlainName(name) || !IsPlainName(newName)) {
    SetLastError(ERROR_INVALID_NAME);
    return CheckedRename::Failed;
  }
  // The folder is held without delete sharing while the file is checked and renamed, so that
  // neither it nor a folder above it can be renamed or replaced in the meantime.
  win::UniqueHandle dir(CreateFileW(win::Widen(folder).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!dir.Valid() || !GetFileInformationByHandle(dir.Get(), &info)) return CheckedRename::Failed;
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IdOfInfo(info) != folderId)
    return CheckedRename::NotTheSame;

  // The entry itself, a link or junction never followed.
  const std::string path = JoinPath(folder, name);
  win::UniqueHandle file(CreateFileW(win::Widen(path).c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                     nullptr));
  if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info)) return CheckedRename::Failed;
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT) ||
      IdOfInfo(info) != fileId)
    return CheckedRename::NotTheSame;

  // The handle names the object; the new name is a full path in the same folder.
  const std::wstring target = win::Widen(JoinPath(folder, newName));
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + (target.size() + 1) * sizeof(wchar_t), 0);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  std::memcpy(rename->FileName, target.c_str(), (target.size() + 1) * sizeof(wchar_t));
  if (SetFileInformationByHandle(file.Get(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size())))
    return CheckedRename::Renamed;
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return CheckedRename::TargetTaken;
  SetLastError(code);
  return CheckedRename::Failed;
}

}  // namespace zelvo::fs
