/*
 * Implements the platform's file-system layer on Windows. Most paths are first turned into their
 * exact "\\?\" form and then handed to the system call. Deletion, folder removal and attribute
 * changes instead split the path into its holder folder and last name, and act through a
 * HeldFolder handle on that folder. Attribute reads show reparse points that are not links as the
 * ordinary entries they are, through ClassifiedAttributes. DirReader pairs a HeldFolder with a
 * FolderListing and keeps the last listed entry for Name, Type and Stat. File owns one handle,
 * which it closes when destroyed and passes on when moved.
 */
#include "platform/Fs.h"

#include <userenv.h>
#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cwchar>
#include <vector>

#include "platform/win32/DirList.h"
#include "platform/win32/ExactPath.h"
#include "platform/win32/FileTimes.h"
#include "platform/win32/HeldFolder.h"
#include "platform/win32/RegularFile.h"
#include "platform/win32/ReparseTags.h"
#include "platform/win32/WinText.h"

namespace zelvo::fs {
namespace {

using win::ExactPath;
using win::Narrow;
using win::Widen;

using win::kEpochDifference;
using win::kTicksPerSecond;

uint64_t SizeOf(DWORD high, DWORD low) {
  return (static_cast<uint64_t>(high) << 32) | low;
}

bool IsSep(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// Opens the entry that `path` finally names (links followed) just to read its details.
bool FollowedInfo(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
  // Backup semantics are needed to open a folder at all, and without the open-reparse-point flag
  // the system follows links to their end; read-attributes access with full sharing lets this open
  // succeed even while others hold the entry open.
  win::UniqueHandle h(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return h.Valid() && GetFileInformationByHandle(h.Get(), &info);
}

// The stored data of a symbolic link or junction (the layout of the system's reparse buffer).
struct ReparseData {
  // Offsets and lengths are in bytes and are counted from the end of this header, plus, for a
  // symbolic link, its flags field.
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset;
  USHORT substituteLength;
  USHORT printOffset;
  USHORT printLength;
};

// The attributes of `path` (not following a final link), with reparse points that are no links
// shown as the ordinary entries they are.
DWORD AttributesOf(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  // Only a reparse point needs the second open; an invalid result or a plain entry is returned as
  // it is.
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT)) return a;
  win::UniqueHandle h(CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  FILE_ATTRIBUTE_TAG_INFO info;
  // If the tag cannot be read, the raw attributes are returned with the reparse bit still set.
  if (!h.Valid() || !GetFileInformationByHandleEx(h.Get(), FileAttributeTagInfo, &info, sizeof info))
    return a;
  return win::ClassifiedAttributes(a, info.ReparseTag);
}

// Opens the folder that holds the last part of `path` (links on the way followed) and passes
// it with that part's name to `act`. A root, and a path whose last part is "." or "..", are refused:
// they name no entry of a folder that could be acted on.
template <typename Act>
bool InHolder(const std::string& path, Act act) {
  std::wstring holderPath, name;
  // HolderAndName has already set the thread's last error, so callers can read the reason through
  // LastError.
  if (!win::HolderAndName(path, holderPath, name)) return false;
  win::HeldFolder holder;
  // The name is relative to the holder, and act runs while the holder is still open, because it
  // works through the holder's handle.
  return holder.Open(holderPath) && act(holder, name);
}

}  // namespace

// Converts seconds since 1970 (UTC) into the local calendar through FILETIME ticks; a failed
// conversion returns a default-built LocalTime.
LocalTime ToLocalTime(FileTime t) {
  LocalTime lt;
  // Times before 1601 have no FILETIME, so they get the default value.
  if (t < -kEpochDifference) return lt;
  // E.g. t = 0 gives 11644473600 seconds, which is 116444736000000000 ticks, split below into its
  // low and high halves.
  const uint64_t ticks = static_cast<uint64_t>(t + kEpochDifference) * kTicksPerSecond;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&ft, &utc)) return lt;
  // If the time-zone conversion fails, the UTC fields are used as they are.
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  lt.year = local.wYear;
  lt.month = local.wMonth;
  lt.day = local.wDay;
  lt.hour = local.wHour;
  lt.minute = local.wMinute;
  lt.second = local.wSecond;
  return lt;
}

// ---- DirReader ----

// The folder is held open and its entries are read through the handle, a batch per call into the
// system.
struct DirReader::Impl {
  win::HeldFolder folder;
  std::unique_ptr<win::FolderListing> listing;
  win::ListedEntry entry;
  // Type and Stat check this flag, so once a walk has ended or failed they report Unknown and
  // false.
  bool current = false;  // `entry` is the entry handed out last
  std::string name;
  int error = 0;
};

DirReader::DirReader(const std::string& folder) : impl_(std::make_unique<Impl>()) {
  // An empty folder name stands for the current folder.
  if (!impl_->folder.Open(ExactPath(folder.empty() ? std::string(".") : folder))) {
    // After a failed open the listing stays null, so Next returns false at once and ErrorCode
    // reports the open's error.
    impl_->error = static_cast<int>(GetLastError());
    return;
  }
  impl_->listing = std::make_unique<win::FolderListing>(impl_->folder.Get());
}

DirReader::~DirReader() = default;

bool DirReader::IsOpen() const {
  return impl_->folder.IsOpen();
}

bool DirReader::Next() {
  impl_->current = false;
  if (!impl_->listing) return false;
  if (!impl_->listing->Next(impl_->entry)) {
    impl_->error = static_cast<int>(impl_->listing->Error());
    // Dropping the listing ends the walk: later calls return false without calling the system
    // again, and the error recorded here stays.
    impl_->listing.reset();
    return false;
  }
  // Name() returns a reference to this string, which is overwritten on each successful Next.
  impl_->name = Narrow(impl_->entry.name);
  impl_->current = true;
  return true;
}

const std::string& DirReader::Name() const {
  return impl_->name;
}

EntryType DirReader::Type() const {
  if (!impl_->current) return EntryType::Unknown;
  const DWORD a = impl_->entry.attributes;
  // The reparse bit is tested first, so a link to a folder reports Link rather than Directory.
  if (a & FILE_ATTRIBUTE_REPARSE_POINT) return EntryType::Link;
  if (a & FILE_ATTRIBUTE_DIRECTORY) return EntryType::Directory;
  return EntryType::File;
}

// The details come from the listing record, with no further system call; the follow-links argument
// is ignored, so a link reports its own details.
bool DirReader::Stat(EntryInfo& out, bool) const {
  if (!impl_->current) return false;
  const win::ListedEntry& e = impl_->entry;
  out = win::InfoOf(e.attributes, e.size, e.written);
  return true;
}

int DirReader::ErrorCode() const {
  return impl_->error;
}

// ---- Paths ----

uint32_t GetAttributes(const std::string& path) {
  return AttributesOf(ExactPath(path));
}

bool SetAttributes(const std::string& path, uint32_t attributes) {
  // Only these four bits are taken from `attributes`; every other bit on the entry stays as it is.
  constexpr DWORD kChosen =
      FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  std::wstring holderPath, name;
  // A path that does not end in "." or ".." and still cannot be split is a root, so it is changed
  // by its path. A path ending in a dot part goes on to InHolder, which refuses it.
  if (!win::EndsInDotPart(path) && !win::SplitLast(ExactPath(path), holderPath, name)) {
    // A root: no link can stand there.
    const std::wstring w = ExactPath(path);
    const DWORD current = GetFileAttributesW(w.c_str());
    // With kChosen at 0x27, a current value of 0x11 and a requested 0x2 give (0x11 & ~0x27) | 0x2
    // = 0x12.
    return current != INVALID_FILE_ATTRIBUTES &&
           SetFileAttributesW(w.c_str(), (current & ~kChosen) | (attributes & kChosen)) != 0;
  }
  return InHolder(path, [&](const win::HeldFolder& holder, const std::wstring& entry) {
    return holder.ChangeAttributes(entry, kChosen, attributes);
  });
}

bool Stat(const std::string& path, EntryInfo& out, bool) {
  const std::wstring w = ExactPath(path);
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExW(w.c_str(), GetFileExInfoStandard, &d)) return false;
  // If reclassifying a reparse point fails, the check below keeps the raw attributes; the size and
  // time still come from this first call.
  const DWORD a = (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? AttributesOf(w) : d.dwFileAttributes;
  out = win::InfoOf(a == INVALID_FILE_ATTRIBUTES ? d.dwFileAttributes : a,
                    SizeOf(d.nFileSizeHigh, d.nFileSizeLow), d.ftLastWriteTime);
  return true;
}

bool Exists(const std::string& path) {
  // Attributes are read without following a final link, so a dangling link still exists.
  return GetAttributes(path) != kInvalidAttributes;
}

bool IsDirectory(const std::string& path) {
  const std::wstring w = ExactPath(path);
  const DWORD a = AttributesOf(w);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  // A plain entry is decided from its attributes alone; a link is opened and followed, so a link
  // to a folder counts as a folder.
  if (!(a & FILE_ATTRIBUTE_REPARSE_POINT)) return (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
  BY_HANDLE_FILE_INFORMATION info;
  return FollowedInfo(w, info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::string& path) {
  const std::wstring w = ExactPath(path);
  const DWORD a = AttributesOf(w);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  if (!(a & FILE_ATTRIBUTE_REPARSE_POINT)) return (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
  BY_HANDLE_FILE_INFORMATION info;
  if (FollowedInfo(w, info)) return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  // A link whose target cannot be opened counts as a file, so every existing entry is either a
  // file or a folder here.
  return true;  // a dangling link
}

// The entry is opened relative to the folder that holds it, as itself, and deleted through that
// handle (see HeldFolder).
bool DeleteFile(const std::string& path) {
  return InHolder(
      path, [](const win::HeldFolder& holder, const std::wstring& name) { return holder.DeleteEntry(name); });
}

bool RemoveDirectory(const std::string& path) {
  return InHolder(path, [](const win::HeldFolder& holder, const std::wstring& name) {
    return holder.RemoveSubfolder(name);
  });
}

bool CreateDirectory(const std::string& path) {
  // Creates a single level only, so it fails when the parent is missing.
  return CreateDirectoryW(ExactPath(path).c_str(), nullptr) != 0;
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  // Returning early skips the loop when the folder, or a link to one, is already there.
  if (IsDirectory(path)) return true;
  const std::wstring w = ExactPath(path);
  // The root ("\\?\C:\", "\\?\UNC\server\share\") cannot be created.
  for (std::size_t i = win::RootLength(w); i <= w.size(); ++i) {
    if (i < w.size() && w[i] != L'\\') continue;
    // A doubled separator is skipped, so no empty part is ever created.
    if (i == 0 || w[i - 1] == L'\\') continue;
    const std::wstring partial = w.substr(0, i);
    if (!CreateDirectoryW(partial.c_str(), nullptr)) {
      const DWORD error = GetLastError();
      // Access denied is passed over along with an existing part; the IsDirectory check at the end
      // decides whether the whole path now exists.
      if (error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) return false;
    }
  }
  return IsDirectory(path);
}

bool CopyFile(const std::string& source, const std::string& target, bool failIfExists) {
  return CopyFileW(ExactPath(source).c_str(), ExactPath(target).c_str(), failIfExists ? TRUE : FALSE) != 0;
}

bool MoveFile(const std::string& source, const std::string& target) {
  return MoveFileW(ExactPath(source).c_str(), ExactPath(target).c_str()) != 0;
}

bool ReadLink(const std::string& link, std::string& target) {
  win::UniqueHandle h(CreateFileW(
      ExactPath(link).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h.Valid()) return false;
  // A buffer of the maximum reparse size holds any reparse data, so one control call is enough.
  std::vector<unsigned char> buf(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  if (!DeviceIoControl(h.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buf.data(),
                       static_cast<DWORD>(buf.size()), &got, nullptr))
    return false;
  // A reply shorter than the header cannot be read, so it is treated as not a reparse point.
  if (got < sizeof(ReparseData)) {
    SetLastError(ERROR_NOT_A_REPARSE_POINT);
    return false;
  }
  ReparseData head;
  memcpy(&head, buf.data(), sizeof head);
  std::size_t pathStart = sizeof(ReparseData);
  if (head.tag == IO_REPARSE_TAG_SYMLINK) {
    // A symbolic link's path buffer comes after a flags field, which a junction does not have.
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
  // The chosen name must lie wholly within the bytes the system returned.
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
  // The target is only widened and not made exact, so a relative target stays relative to the
  // link.
  const std::wstring t = Widen(target), l = ExactPath(link);
  const DWORD kind = targetIsDirectory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
  constexpr DWORD kUnprivileged = 0x2;  // allowed in developer mode on newer systems
  if (CreateSymbolicLinkW(l.c_str(), t.c_str(), kind | kUnprivileged)) return true;
  // Only an invalid-parameter refusal, the one the unprivileged flag draws where it is unknown, is
  // retried without that flag.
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
  // n counts the message's characters without the terminator; the system allocated the text, so
  // LocalFree releases it.
  if (n && text) w.assign(text, n);
  if (text) LocalFree(text);
  while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ')) w.pop_back();
  // The layer's own refusal of a link, in the words of the system that has a text for it.
  if (w.empty() && static_cast<DWORD>(code) == win::kStoppedOnLink)
    return "The create operation stopped after reaching a symbolic link.";
  // A code with no system text comes back as its number, e.g. "Error 1234".
  if (w.empty()) return "Error " + std::to_string(code);
  return Narrow(w);
}

bool IsAbsolute(const std::string& path) {
  // A drive letter, a colon and a separator make a path absolute; "C:x" is not, because it depends
  // on that drive's current folder.
  if (path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':' && (path[2] == '\\' || path[2] == '/'))
    return true;
  // Two leading separators make a UNC or long-form path; a single one ("\x") depends on the
  // current drive.
  return path.size() >= 3 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

std::string ProgramFolder() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    // When the module name cannot be read, the result is just the path separator.
    if (n == 0) return std::string(1, kPathSep);
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    // A name that does not fit is cut short and n equals the buffer size, so the buffer doubles
    // until n fits.
    buf.resize(buf.size() * 2);
  }
  const std::size_t sep = buf.find_last_of(L"\\/");
  // The trailing separator is kept: "C:\app\z.exe" gives "C:\app\".
  return Narrow(buf.substr(0, sep == std::wstring::npos ? 0 : sep + 1));
}

std::string HomeFolder() {
  auto env = [](const wchar_t* name) {
    std::wstring buf(32768, L'\0');
    const DWORD n = GetEnvironmentVariableW(name, buf.data(), static_cast<DWORD>(buf.size()));
    buf.resize(n < buf.size() ? n : 0);
    return buf;
  };
  // A missing or overlong variable gives an empty string, so HOMEDRIVE and HOMEPATH are tried
  // next, and only when both are set.
  std::wstring home = env(L"USERPROFILE");
  if (home.empty()) {
    const std::wstring drive = env(L"HOMEDRIVE"), rest = env(L"HOMEPATH");
    if (!drive.empty() && !rest.empty()) home = drive + rest;
  }
  // "C:\" keeps its separator, as a drive root without it would mean that drive's current folder.
  while (home.size() > 3 && IsSep(home.back())) home.pop_back();
  return Narrow(home);
}

// The profile folder of the account the program runs as, from the system's record of the
// account rather than from the environment.
std::string AccountHomeFolder() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  win::UniqueHandle owned(token);
  DWORD size = 0;
  // The first call, with no buffer, only learns the size the profile path needs.
  GetUserProfileDirectoryW(token, nullptr, &size);
  if (size == 0) return {};
  std::wstring profile(size, L'\0');
  if (!GetUserProfileDirectoryW(token, profile.data(), &size)) return {};
  // The string is cut back to the terminator that the system wrote.
  profile.resize(wcslen(profile.c_str()));
  while (profile.size() > 3 && IsSep(profile.back())) profile.pop_back();
  return Narrow(profile);
}

// A volume's root, or a folder where another volume is reached (Windows shows a volume mounted in
// a folder as the root of that volume once the folder is entered).
bool IsMountPoint(const std::string& path) {
  const std::wstring exact = ExactPath(path);
  win::HeldFolder folder;
  // A path that cannot be opened as a folder is never a mount point.
  if (!folder.Open(exact)) return false;
  std::wstring holderPath, name;
  // A path with no holder is a root, so it counts as a mount point.
  if (!win::SplitLast(exact, holderPath, name)) return true;
  win::HeldFolder holder;
  // Differing volume identities between the folder and its holder mean that another volume is
  // mounted there.
  return holder.Open(holderPath) && holder.Facts().volume != folder.Facts().volume;
}

long long ReadHead(const std::string& path, void* buffer, std::size_t n, int& error, bool followLinks) {
  HeadFacts ignored;
  // The facts are read but discarded.
  return ReadHeadAndFacts(path, buffer, n, error, ignored, followLinks);
}

// ---- File ----

File::~File() {
  Close();
}

// The moved-from object holds an invalid handle, so its destructor closes nothing.
File::File(File&& other) noexcept : handle_(other.handle_) {
  other.handle_ = INVALID_HANDLE_VALUE;
}

File& File::operator=(File&& other) noexcept {
  // The self-move check keeps the object from closing its own handle and then taking it back.
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = INVALID_HANDLE_VALUE;
  }
  return *this;
}

bool File::OpenRead(const std::string& path) {
  Close();
  // Links are followed, and only a regular file on a volume is opened.
  handle_ = win::OpenRegularFile(path, /*followLinks=*/true);
  return IsOpen();
}

bool File::Create(const std::string& path, bool exclusive) {
  Close();
  // Write access with read sharing only; exclusive mode fails when the file exists, and otherwise
  // an existing file is truncated.
  handle_ = CreateFileW(ExactPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        exclusive ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  return IsOpen();
}

bool File::IsOpen() const {
  return handle_ != INVALID_HANDLE_VALUE;
}

long long File::Read(void* buffer, std::size_t n) {
  // Each call asks for at most 1 GiB so the count fits a DWORD; fewer bytes may come back, and 0
  // at the end of the file.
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
    // A successful write that wrote nothing would loop forever, so it is reported as a full disk.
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
  // The handle is marked invalid even when closing fails, so it is never closed twice.
  handle_ = INVALID_HANDLE_VALUE;
  return ok != 0;
}

// ---- Identities (the walks relative to open folders are in WalkFolder.cpp) ----

bool GetFileId(const std::string& path, FileId& out) {
  BY_HANDLE_FILE_INFORMATION info;
  // Links are followed, so the identity is that of the final target.
  if (!FollowedInfo(ExactPath(path), info)) return false;
  out.volume = info.dwVolumeSerialNumber;
  out.index = SizeOf(info.nFileIndexHigh, info.nFileIndexLow);
  return true;
}

bool RealPath(const std::string& path, std::string& out) {
  const std::wstring w = ExactPath(path);
  win::UniqueHandle h(CreateFileW(w.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.Valid()) return false;
  std::wstring buf(MAX_PATH, L'\0');
  // The result is in the "\\?\" drive-letter form, which ShownPath turns back into an ordinary
  // path.
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  DWORD n = GetFinalPathNameByHandleW(h.Get(), buf.data(), static_cast<DWORD>(buf.size()), kFlags);
  // A buffer that is too small makes the call return the size it needs, terminator included, so it
  // is retried once with that size.
  if (n >= buf.size()) {
    buf.resize(n + 1);
    n = GetFinalPathNameByHandleW(h.Get(), buf.data(), static_cast<DWORD>(buf.size()), kFlags);
  }
  if (n == 0 || n >= buf.size()) {
    // No final name from the system: the full path as written has to do.
    n = GetFullPathNameW(w.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    // Here too, a buffer that is too small is grown once to the size the call returned.
    if (n >= buf.size()) {
      buf.resize(n + 1);
      n = GetFullPathNameW(w.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    }
    if (n == 0 || n >= buf.size()) return false;
  }
  buf.resize(n);
  // ShownPath removes "\\?\", or turns "\\?\UNC\" back into "\\", before the path is narrowed.
  out = win::ShownPath(buf);
  return true;
}

}  // namespace zelvo::fs
