#include "platform/Fs.h"

#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cwchar>
#include <vector>

#include "platform/win32/ReparseTags.h"
#include "platform/win32/WinText.h"

namespace zelvo::fs {
namespace {

using win::Narrow;
using win::Widen;

constexpr int64_t kEpochDifference = 11644473600LL;  // seconds from 1601-01-01 to 1970-01-01
constexpr int64_t kTicksPerSecond = 10000000LL;

FileTime FromFileTime(const FILETIME& ft) {
  const uint64_t ticks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<int64_t>(ticks / kTicksPerSecond) - kEpochDifference;
}

uint64_t SizeOf(DWORD high, DWORD low) {
  return (static_cast<uint64_t>(high) << 32) | low;
}

void FillInfo(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME& written, EntryInfo& out) {
  out.attributes = attributes;
  out.size = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : SizeOf(sizeHigh, sizeLow);
  out.mtime = FromFileTime(written);
}

bool IsSep(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// Opens the entry that `path` finally names (links followed) just to read its details.
bool FollowedInfo(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
  win::UniqueHandle h(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return h.Valid() && GetFileInformationByHandle(h.Get(), &info);
}

// The stored data of a symbolic link or junction (the layout of the system's reparse buffer).
struct ReparseData {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset;
  USHORT substituteLength;
  USHORT printOffset;
  USHORT printLength;
};

// The path of an open file within its volume ("\\Users\\u\\x"), as the system resolved it when
// the file was opened; "" when the system cannot say.
std::wstring NameInVolume(HANDLE h) {
  std::vector<unsigned char> buf(sizeof(FILE_NAME_INFO) + 1024 * sizeof(wchar_t));
  for (;;) {
    if (GetFileInformationByHandleEx(h, FileNameInfo, buf.data(), static_cast<DWORD>(buf.size()))) break;
    if (GetLastError() != ERROR_MORE_DATA || buf.size() > (1u << 20)) return {};
    buf.resize(buf.size() * 4);
  }
  FILE_NAME_INFO info;
  memcpy(&info, buf.data(), sizeof info);
  std::wstring name(info.FileNameLength / sizeof(wchar_t), L'\0');
  memcpy(name.data(), buf.data() + offsetof(FILE_NAME_INFO, FileName), name.size() * sizeof(wchar_t));
  return name;
}

// The attributes of `path` (not following a final link), with reparse points that are no links
// shown as the ordinary entries they are.
DWORD AttributesOf(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT)) return a;
  win::UniqueHandle h(CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  FILE_ATTRIBUTE_TAG_INFO info;
  if (!h.Valid() || !GetFileInformationByHandleEx(h.Get(), FileAttributeTagInfo, &info, sizeof info))
    return a;
  return win::ClassifiedAttributes(a, info.ReparseTag);
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                              TRUE) == CSTR_EQUAL;
}

// Removes the entry `path` itself: a file, an empty folder, or a link of either kind (never the
// link's target). The entry is opened without following a final link and the deletion goes
// through that same handle. Before that, the name the handle was resolved to must be the entry's
// own name in its (resolved) folder: where the system follows a link despite being told not to
// (Wine opens the link's target), deleting through the handle would delete the target, and the
// call is refused instead.
bool DeleteEntry(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return false;
    if (n < full.size()) {
      full.resize(n);
      break;
    }
    full.resize(n + 1);
  }
  while (full.size() > 3 && IsSep(full.back())) full.pop_back();
  const std::size_t sep = full.find_last_of(L"\\/");
  if (sep == std::wstring::npos || sep + 1 >= full.size()) {
    SetLastError(ERROR_ACCESS_DENIED);  // a drive root is not removed
    return false;
  }
  const std::wstring name = full.substr(sep + 1);
  const std::wstring parent = full.substr(0, sep + 1);

  win::UniqueHandle h(CreateFileW(
      full.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h.Valid()) return false;
  const std::wstring opened = NameInVolume(h.Get());
  if (!opened.empty()) {
    win::UniqueHandle p(CreateFileW(parent.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring expected = p.Valid() ? NameInVolume(p.Get()) : std::wstring();
    if (expected.empty()) return false;
    if (!IsSep(expected.back())) expected.push_back(L'\\');
    expected += name;
    if (!SamePath(opened, expected)) {
      SetLastError(ERROR_CANT_ACCESS_FILE);
      return false;
    }
  }
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(h.Get(), FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

}  // namespace

LocalTime ToLocalTime(FileTime t) {
  LocalTime lt;
  if (t < -kEpochDifference) return lt;
  const uint64_t ticks = static_cast<uint64_t>(t + kEpochDifference) * kTicksPerSecond;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&ft, &utc)) return lt;
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  lt.year = local.wYear;
  lt.month = local.wMonth;
  lt.day = local.wDay;
  lt.hour = local.wHour;
  lt.minute = local.wMinute;
  return lt;
}

// ---- DirReader ----

struct DirReader::Impl {
  win::UniqueFind find;
  WIN32_FIND_DATAW data{};
  bool pending = false;  // `data` holds an entry that Next() has not handed out yet
  bool current = false;  // `data` is the entry handed out last
  std::string name;
  int error = 0;
  bool open = false;
};

DirReader::DirReader(const std::string& folder) : impl_(std::make_unique<Impl>()) {
  std::wstring pattern = Widen(folder.empty() ? std::string(".") : folder);
  if (!IsSep(pattern.back())) pattern.push_back(L'\\');
  pattern.push_back(L'*');
  impl_->find.Reset(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &impl_->data, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (impl_->find.Valid()) {
    impl_->open = true;
    impl_->pending = true;
    return;
  }
  const DWORD error = GetLastError();
  // A drive root with nothing in it has no "." either: the search finds nothing, which is an
  // empty folder rather than a failure.
  if (error == ERROR_FILE_NOT_FOUND && IsDirectory(folder)) {
    impl_->open = true;
    return;
  }
  impl_->error = static_cast<int>(error);
}

DirReader::~DirReader() = default;

bool DirReader::IsOpen() const {
  return impl_->open;
}

bool DirReader::Next() {
  impl_->current = false;
  if (!impl_->find.Valid()) return false;
  for (;;) {
    if (!impl_->pending) {
      if (!FindNextFileW(impl_->find.Get(), &impl_->data)) {
        const DWORD error = GetLastError();
        impl_->error = error == ERROR_NO_MORE_FILES ? 0 : static_cast<int>(error);
        impl_->find.Reset();
        return false;
      }
    }
    impl_->pending = false;
    const wchar_t* n = impl_->data.cFileName;
    if (n[0] == L'.' && (n[1] == L'\0' || (n[1] == L'.' && n[2] == L'\0'))) continue;
    impl_->name = Narrow(n);
    impl_->current = true;
    return true;
  }
}

const std::string& DirReader::Name() const {
  return impl_->name;
}

EntryType DirReader::Type() const {
  if (!impl_->current) return EntryType::Unknown;
  const DWORD a = win::ClassifiedAttributes(impl_->data.dwFileAttributes, impl_->data.dwReserved0);
  if (a & FILE_ATTRIBUTE_REPARSE_POINT) return EntryType::Link;
  if (a & FILE_ATTRIBUTE_DIRECTORY) return EntryType::Directory;
  return EntryType::File;
}

bool DirReader::Stat(EntryInfo& out, bool) const {
  if (!impl_->current) return false;
  const WIN32_FIND_DATAW& d = impl_->data;
  FillInfo(win::ClassifiedAttributes(d.dwFileAttributes, d.dwReserved0), d.nFileSizeHigh, d.nFileSizeLow,
           d.ftLastWriteTime, out);
  return true;
}

int DirReader::ErrorCode() const {
  return impl_->error;
}

// ---- Paths ----

uint32_t GetAttributes(const std::string& path) {
  return AttributesOf(Widen(path));
}

bool SetAttributes(const std::string& path, uint32_t attributes) {
  const std::wstring w = Widen(path);
  const DWORD current = GetFileAttributesW(w.c_str());
  if (current == INVALID_FILE_ATTRIBUTES) return false;
  // Only these bits can be set; the four that callers choose are replaced, the rest kept.
  constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                              FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;
  constexpr DWORD kChosen =
      FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  DWORD wanted = (current & kSettable & ~kChosen) | (attributes & kChosen);
  if (wanted == (current & kSettable)) return true;
  if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
  return SetFileAttributesW(w.c_str(), wanted) != 0;
}

bool Stat(const std::string& path, EntryInfo& out, bool) {
  const std::wstring w = Widen(path);
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExW(w.c_str(), GetFileExInfoStandard, &d)) return false;
  const DWORD a = (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? AttributesOf(w) : d.dwFileAttributes;
  FillInfo(a == INVALID_FILE_ATTRIBUTES ? d.dwFileAttributes : a, d.nFileSizeHigh, d.nFileSizeLow,
           d.ftLastWriteTime, out);
  return true;
}

bool Exists(const std::string& path) {
  return GetAttributes(path) != kInvalidAttributes;
}

bool IsDirectory(const std::string& path) {
  const std::wstring w = Widen(path);
  const DWORD a = AttributesOf(w);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  if (!(a & FILE_ATTRIBUTE_REPARSE_POINT)) return (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
  BY_HANDLE_FILE_INFORMATION info;
  return FollowedInfo(w, info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::string& path) {
  const std::wstring w = Widen(path);
  const DWORD a = AttributesOf(w);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  if (!(a & FILE_ATTRIBUTE_REPARSE_POINT)) return (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
  BY_HANDLE_FILE_INFORMATION info;
  if (FollowedInfo(w, info)) return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return true;  // a dangling link
}

bool DeleteFile(const std::string& path) {
  const std::wstring w = Widen(path);
  const DWORD a = AttributesOf(w);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  // A plain folder is not a file; a link to a folder (symbolic link or junction) is, and goes as
  // a link, the folder it points at untouched.
  if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // A read-only file stays, as DeleteFileW leaves it.
  if ((a & FILE_ATTRIBUTE_READONLY) && !(a & FILE_ATTRIBUTE_DIRECTORY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return DeleteEntry(w);
}

bool RemoveDirectory(const std::string& path) {
  const std::wstring w = Widen(path);
  const DWORD a = AttributesOf(w);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  if (!(a & FILE_ATTRIBUTE_DIRECTORY)) {
    SetLastError(ERROR_DIRECTORY);
    return false;
  }
  return DeleteEntry(w);
}

bool CreateDirectory(const std::string& path) {
  return CreateDirectoryW(Widen(path).c_str(), nullptr) != 0;
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  const std::wstring w = Widen(path);
  // The part that cannot be created: "C:\" or "\\server\share\".
  std::size_t start = 0;
  if (w.size() >= 2 && w[1] == L':') {
    start = 2;
  } else if (w.size() >= 2 && IsSep(w[0]) && IsSep(w[1])) {
    int parts = 0;
    start = 2;
    while (start < w.size() && parts < 2) {
      if (IsSep(w[start])) ++parts;
      ++start;
    }
  }
  for (std::size_t i = start; i <= w.size(); ++i) {
    if (i < w.size() && !IsSep(w[i])) continue;
    if (i == 0 || IsSep(w[i - 1])) continue;
    const std::wstring partial = w.substr(0, i);
    if (!CreateDirectoryW(partial.c_str(), nullptr)) {
      const DWORD error = GetLastError();
      if (error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) return false;
    }
  }
  return IsDirectory(path);
}

bool CopyFile(const std::string& source, const std::string& target, bool failIfExists) {
  return CopyFileW(Widen(source).c_str(), Widen(target).c_str(), failIfExists ? TRUE : FALSE) != 0;
}

bool MoveFile(const std::string& source, const std::string& target) {
  return MoveFileW(Widen(source).c_str(), Widen(target).c_str()) != 0;
}

bool ReadLink(const std::string& link, std::string& target) {
  win::UniqueHandle h(CreateFileW(
      Widen(link).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h.Valid()) return false;
  std::vector<unsigned char> buf(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  if (!DeviceIoControl(h.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buf.data(),
                       static_cast<DWORD>(buf.size()), &got, nullptr))
    return false;
  if (got < sizeof(ReparseData)) {
    SetLastError(ERROR_NOT_A_REPARSE_POINT);
    return false;
  }
  ReparseData head;
  memcpy(&head, buf.data(), sizeof head);
  std::size_t pathStart = sizeof(ReparseData);
  if (head.tag == IO_REPARSE_TAG_SYMLINK) {
    pathStart += sizeof(ULONG);  // the symbolic link's flags
  } else if (head.tag != IO_REPARSE_TAG_MOUNT_POINT) {
    SetLastError(ERROR_NOT_A_REPARSE_POINT);
    return false;
  }
  // The print name is the text as the user wrote it; the substitute name carries "\??\".
  USHORT offset = head.printOffset, length = head.printLength;
  if (length == 0) {
    offset = head.substituteOffset;
    length = head.substituteLength;
  }
  if (pathStart + offset + length > got) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  std::wstring text(length / sizeof(wchar_t), L'\0');
  memcpy(text.data(), buf.data() + pathStart + offset, length);
  if (text.rfind(L"\\??\\", 0) == 0) text.erase(0, 4);
  target = Narrow(text);
  return true;
}

bool CreateSymlink(const std::string& target, const std::string& link, bool targetIsDirectory) {
  const std::wstring t = Widen(target), l = Widen(link);
  const DWORD kind = targetIsDirectory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
  constexpr DWORD kUnprivileged = 0x2;  // allowed in developer mode on newer systems
  if (CreateSymbolicLinkW(l.c_str(), t.c_str(), kind | kUnprivileged)) return true;
  if (GetLastError() != ERROR_INVALID_PARAMETER) return false;
  return CreateSymbolicLinkW(l.c_str(), t.c_str(), kind) != 0;
}

int LastError() {
  return static_cast<int>(GetLastError());
}

std::string ErrorText(int code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring w;
  if (n && text) w.assign(text, n);
  if (text) LocalFree(text);
  while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ')) w.pop_back();
  if (w.empty()) return "Error " + std::to_string(code);
  return Narrow(w);
}

bool IsAbsolute(const std::string& path) {
  if (path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':' && (path[2] == '\\' || path[2] == '/'))
    return true;
  return path.size() >= 3 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

std::string ProgramFolder() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return std::string(1, kPathSep);
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(buf.size() * 2);
  }
  const std::size_t sep = buf.find_last_of(L"\\/");
  return Narrow(buf.substr(0, sep == std::wstring::npos ? 0 : sep + 1));
}

std::string HomeFolder() {
  auto env = [](const wchar_t* name) {
    std::wstring buf(32768, L'\0');
    const DWORD n = GetEnvironmentVariableW(name, buf.data(), static_cast<DWORD>(buf.size()));
    buf.resize(n < buf.size() ? n : 0);
    return buf;
  };
  std::wstring home = env(L"USERPROFILE");
  if (home.empty()) {
    const std::wstring drive = env(L"HOMEDRIVE"), rest = env(L"HOMEPATH");
    if (!drive.empty() && !rest.empty()) home = drive + rest;
  }
  // "C:\" keeps its separator, as a drive root without it would mean that drive's current folder.
  while (home.size() > 3 && IsSep(home.back())) home.pop_back();
  return Narrow(home);
}

std::string AccountHomeFolder() {
  return HomeFolder();
}

bool IsMountPoint(const std::string& path) {
  const std::wstring w = Widen(path);
  std::wstring root(w.size() + 2, L'\0');
  if (!GetVolumePathNameW(w.c_str(), root.data(), static_cast<DWORD>(root.size()))) return false;
  root.resize(wcslen(root.c_str()));
  std::wstring named = w;
  if (named.empty() || !IsSep(named.back())) named.push_back(L'\\');
  return SamePath(root, named);
}

long long ReadHead(const std::string& path, void* buffer, std::size_t n, int& error) {
  FileId ignored;
  return ReadHeadAndId(path, buffer, n, error, ignored);
}

// ---- File ----

File::~File() {
  Close();
}

File::File(File&& other) noexcept : handle_(other.handle_) {
  other.handle_ = INVALID_HANDLE_VALUE;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = INVALID_HANDLE_VALUE;
  }
  return *this;
}

bool File::OpenRead(const std::string& path) {
  Close();
  handle_ =
      CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  return IsOpen();
}

bool File::Create(const std::string& path, bool exclusive) {
  Close();
  handle_ = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        exclusive ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  return IsOpen();
}

bool File::IsOpen() const {
  return handle_ != INVALID_HANDLE_VALUE;
}

long long File::Read(void* buffer, std::size_t n) {
  const DWORD want = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
  DWORD got = 0;
  if (!ReadFile(handle_, buffer, want, &got, nullptr)) return -1;
  return got;
}

bool File::WriteAll(const void* buffer, std::size_t n) {
  const char* p = static_cast<const char*>(buffer);
  while (n > 0) {
    const DWORD want = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    DWORD put = 0;
    if (!WriteFile(handle_, p, want, &put, nullptr)) return false;
    if (put == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    p += put;
    n -= put;
  }
  return true;
}

bool File::CopyFrom(File& source) {
  return CopyThroughBuffer(source);
}

bool File::Close() {
  if (!IsOpen()) return true;
  const BOOL ok = CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  return ok != 0;
}

// ---- Tree walks relative to open folders ----
// The plain Win32 API has no folder-relative calls: the walk joins paths to the folder it holds
// open, and reads its entries with the same search as DirReader. A reparse point (junction,
// symbolic link) is never entered.

bool GetFileId(const std::string& path, FileId& out) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!FollowedInfo(Widen(path), info)) return false;
  out.volume = info.dwVolumeSerialNumber;
  out.index = SizeOf(info.nFileIndexHigh, info.nFileIndexLow);
  return true;
}

bool RealPath(const std::string& path, std::string& out) {
  const std::wstring w = Widen(path);
  win::UniqueHandle h(CreateFileW(w.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.Valid()) return false;
  std::wstring buf(MAX_PATH, L'\0');
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  DWORD n = GetFinalPathNameByHandleW(h.Get(), buf.data(), static_cast<DWORD>(buf.size()), kFlags);
  if (n >= buf.size()) {
    buf.resize(n + 1);
    n = GetFinalPathNameByHandleW(h.Get(), buf.data(), static_cast<DWORD>(buf.size()), kFlags);
  }
  if (n == 0 || n >= buf.size()) {
    // No final name from the system: the full path as written has to do.
    n = GetFullPathNameW(w.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    if (n >= buf.size()) {
      buf.resize(n + 1);
      n = GetFullPathNameW(w.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    }
    if (n == 0 || n >= buf.size()) return false;
  }
  buf.resize(n);
  if (buf.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    buf = L"\\\\" + buf.substr(8);
  } else if (buf.rfind(L"\\\\?\\", 0) == 0) {
    buf.erase(0, 4);
  }
  out = Narrow(buf);
  return true;
}

bool IsRegularFile(const std::string& path) {
  win::UniqueHandle h(CreateFileW(Widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.Valid() || GetFileType(h.Get()) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(h.Get(), &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct WalkFolder::Impl {
  std::unique_ptr<DirReader> reader;
  std::string path;
  std::string none;
  int error = 0;
  bool suspended = false;

  std::string Child(const std::string& name) const { return JoinPath(path, name); }
};

WalkFolder::WalkFolder() : impl_(std::make_unique<Impl>()) {}

WalkFolder::~WalkFolder() = default;

bool WalkFolder::Open(const std::string& path) {
  Close();
  impl_->path = path;
  auto reader = std::make_unique<DirReader>(path);
  if (!reader->IsOpen()) {
    impl_->error = reader->ErrorCode();
    return false;
  }
  impl_->reader = std::move(reader);
  impl_->error = 0;
  return true;
}

bool WalkFolder::OpenHolderOf(const std::string& path, std::string& name) {
  std::size_t end = path.size();
  while (end > 0 && IsSep(static_cast<wchar_t>(path[end - 1]))) --end;
  std::size_t start = end;
  while (start > 0 && !IsSep(static_cast<wchar_t>(path[start - 1])) && path[start - 1] != ':') --start;
  name = path.substr(start, end - start);
  if (name.empty() || start == 0) {
    Close();
    impl_->path = path;
    impl_->error = ERROR_INVALID_NAME;
    return false;
  }
  std::string folder = path.substr(0, start);
  while (folder.size() > 1 && IsSep(static_cast<wchar_t>(folder.back())) && folder[folder.size() - 2] != ':')
    folder.pop_back();
  return Open(folder);
}

bool WalkFolder::OpenChild(const WalkFolder& parent, const std::string& name) {
  Close();
  const std::string path = parent.impl_->Child(name);
  const DWORD a = AttributesOf(Widen(path));
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY) || (a & FILE_ATTRIBUTE_REPARSE_POINT)) {
    impl_->path = path;
    impl_->error = a == INVALID_FILE_ATTRIBUTES ? static_cast<int>(GetLastError()) : ERROR_DIRECTORY;
    return false;
  }
  return Open(path);
}

void WalkFolder::Close() {
  impl_->reader.reset();
  impl_->suspended = false;
}

bool WalkFolder::IsOpen() const {
  return impl_->reader != nullptr;
}

int WalkFolder::ErrorCode() const {
  return impl_->error;
}

const std::string& WalkFolder::Path() const {
  return impl_->path;
}

bool WalkFolder::Id(FileId& out) const {
  return impl_->reader && GetFileId(impl_->path, out);
}

// The search stays open on Windows: a suspended folder keeps its place in it.
void WalkFolder::Suspend() {
  impl_->suspended = impl_->reader != nullptr;
}

bool WalkFolder::IsSuspended() const {
  return impl_->suspended;
}

bool WalkFolder::Resume(const WalkFolder&) {
  impl_->suspended = false;
  return impl_->reader != nullptr;
}

bool WalkFolder::SameMount(const WalkFolder& child) const {
  FileId mine, theirs;
  return Id(mine) && child.Id(theirs) && mine.volume == theirs.volume && !IsMountPoint(child.impl_->path);
}

bool WalkFolder::Next() {
  if (!impl_->reader) return false;
  if (impl_->reader->Next()) return true;
  impl_->error = impl_->reader->ErrorCode();
  if (impl_->error == ERROR_NO_MORE_FILES) impl_->error = 0;
  return false;
}

const std::string& WalkFolder::Name() const {
  return impl_->reader ? impl_->reader->Name() : impl_->none;
}

EntryType WalkFolder::Kind() {
  return impl_->reader ? impl_->reader->Type() : EntryType::Unknown;
}

bool WalkFolder::KindOf(const std::string& name, EntryType& out) const {
  const DWORD a = AttributesOf(Widen(impl_->Child(name)));
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  out = (a & FILE_ATTRIBUTE_REPARSE_POINT) ? EntryType::Link
        : (a & FILE_ATTRIBUTE_DIRECTORY)   ? EntryType::Directory
                                           : EntryType::File;
  return true;
}

bool WalkFolder::StatEntry(const std::string& name, EntryInfo& out, bool followLinks) const {
  return Stat(impl_->Child(name), out, followLinks);
}

bool WalkFolder::DeleteEntry(const std::string& name) {
  return DeleteFile(impl_->Child(name));
}

bool WalkFolder::RemoveSubfolder(const std::string& name) {
  return RemoveDirectory(impl_->Child(name));
}

bool WalkFolder::CreateSubfolder(const std::string& name) {
  return CreateDirectory(impl_->Child(name));
}

bool WalkFolder::ClearReadOnly(const std::string& name) {
  return SetAttributes(impl_->Child(name), 0);
}

bool WalkFolder::AllowRemovingEntries() {
  return true;
}

CopyOutcome WalkFolder::CopyFileTo(const std::string& name, const WalkFolder& target, const NameSeries& names,
                                   ProgressSink* progress, bool, std::string* made) {
  const std::string source = impl_->Child(name);
  for (unsigned attempt = 0;; ++attempt) {
    const std::string candidate = names(attempt);
    if (candidate.empty()) return CopyOutcome::NameTaken;
    const std::string to = target.impl_->Child(candidate);
    if (progress && progress->StopRequested()) return CopyOutcome::Stopped;
    if (CopyFile(source, to, /*failIfExists=*/true)) {
      if (made) *made = candidate;
      return CopyOutcome::Done;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return CopyOutcome::Failed;
    const DWORD a = AttributesOf(Widen(to));
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return CopyOutcome::NameTaken;
  }
}

bool WalkFolder::CopyFileTo(const std::string& name, const WalkFolder& target) {
  return CopyFileTo(
             name, target, [&name](unsigned attempt) { return attempt == 0 ? name : std::string(); },
             nullptr) == CopyOutcome::Done;
}

bool WalkFolder::CopyLinkTo(const std::string& name, const WalkFolder& target) {
  const std::string source = impl_->Child(name);
  std::string text;
  if (!ReadLink(source, text)) return false;
  const DWORD a = AttributesOf(Widen(source));
  const bool folder = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
  return CreateSymlink(text, target.impl_->Child(name), folder);
}

}  // namespace zelvo::fs
