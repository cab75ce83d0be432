/*
 * Wraps native, handle-based file calls that name an entry relative to an open folder. OpenIn and
 * RenameIn first check for a single plain name. They then build the native structures by hand and
 * turn an NTSTATUS failure into the thread's Win32 last error through Failed. NameOf and FactsOf
 * read what an open handle reports, and SystemFollowsLinks detects Wine once per process.
 */
#include "platform/win32/NtFile.h"

#include <winternl.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/win32/ReparseTags.h"

namespace zelvo::win {
namespace {

bool Failed(NTSTATUS status) {
  // Only non-negative statuses count as success; on failure the converted Win32 code replaces the
  // thread's last error.
  if (status >= 0) return false;
  SetLastError(RtlNtStatusToDosError(status));
  return true;
}

UNICODE_STRING Counted(const std::wstring& text) {
  UNICODE_STRING s;
  s.Buffer = const_cast<PWSTR>(text.c_str());
  // Length is in bytes, and the struct borrows text's buffer, which must outlive it. IsPlainName's
  // cap of 32766 characters keeps the length at 65532 bytes or less, within USHORT.
  s.Length = s.MaximumLength = static_cast<USHORT>(text.size() * sizeof(wchar_t));
  return s;
}

// A single name fits a counted string; a separator in it would reach beyond the folder.
bool IsPlainName(const std::wstring& name) {
  return !name.empty() && name.size() < 32767 && name.find_first_of(L"\\/") == std::wstring::npos &&
         name != L"." && name != L"..";
}

// The layout of the native rename request (its name follows the fixed part).
struct RenameRequest {
  BOOLEAN replaceIfExists;
  HANDLE rootDirectory;
  ULONG fileNameLength;
  WCHAR fileName[1];
};

constexpr auto kFileRenameInformation = static_cast<FILE_INFORMATION_CLASS>(10);

}  // namespace

HANDLE OpenIn(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG disposition, ULONG options,
              ULONG attributes, bool followLink) {
  if (!IsPlainName(name)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  UNICODE_STRING counted = Counted(name);
  OBJECT_ATTRIBUTES object;
  // No OBJ_CASE_INSENSITIVE: the name is the entry's own, as the folder listed it.
  InitializeObjectAttributes(&object, &counted, 0, folder, nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE h = INVALID_HANDLE_VALUE;
  // SYNCHRONIZE together with FILE_SYNCHRONOUS_IO_NONALERT makes I/O on the handle synchronous.
  // Full sharing leaves other openers unblocked.
  const NTSTATUS status = NtCreateFile(
      &h, access | SYNCHRONIZE, &object, &io, nullptr, attributes,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, disposition,
      options | (followLink ? 0 : FILE_OPEN_REPARSE_POINT) | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (Failed(status)) return INVALID_HANDLE_VALUE;
  return h;
}

bool RenameIn(HANDLE file, HANDLE folder, const std::wstring& name) {
  if (!IsPlainName(name)) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  const std::size_t bytes = name.size() * sizeof(wchar_t);
  // The buffer holds the fixed part, then the name bytes, then one zero wide character: 'a.txt'
  // takes the offset plus 10 plus 2 bytes.
  std::vector<unsigned char> buf(offsetof(RenameRequest, fileName) + bytes + sizeof(wchar_t), 0);
  RenameRequest request{};
  request.replaceIfExists = FALSE;
  request.rootDirectory = folder;
  request.fileNameLength = static_cast<ULONG>(bytes);
  // Only the fixed part is copied from request; the name is written right after it.
  std::memcpy(buf.data(), &request, offsetof(RenameRequest, fileName));
  std::memcpy(buf.data() + offsetof(RenameRequest, fileName), name.data(), bytes);
  IO_STATUS_BLOCK io{};
  return !Failed(
      NtSetInformationFile(file, &io, buf.data(), static_cast<ULONG>(buf.size()), kFileRenameInformation));
}

bool MarkForDeletion(HANDLE file, bool on) {
  FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(on ? TRUE : FALSE)};
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

bool NameOf(HANDLE file, std::wstring& out) {
  // Starts with room for 1024 characters; on ERROR_MORE_DATA it retries with room for 32768.
  std::vector<unsigned char> buf(sizeof(FILE_NAME_INFO) + 1024 * sizeof(wchar_t));
  for (;;) {
    if (GetFileInformationByHandleEx(file, FileNameInfo, buf.data(), static_cast<DWORD>(buf.size()))) break;
    // A name within a volume is at most 32,767 characters.
    if (GetLastError() != ERROR_MORE_DATA || buf.size() > 70000) return false;
    buf.resize(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
  }
  FILE_NAME_INFO info;
  std::memcpy(&info, buf.data(), sizeof info);
  // FileNameLength counts bytes and the name has no terminator, so 20 bytes give 10 characters.
  // The memcpy reads the header without treating the byte buffer as the struct in place.
  out.assign(info.FileNameLength / sizeof(wchar_t), L'\0');
  std::memcpy(out.data(), buf.data() + offsetof(FILE_NAME_INFO, FileName), out.size() * sizeof(wchar_t));
  return true;
}

bool FactsOf(HANDLE file, HandleFacts& out) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return false;
  DWORD tag = 0;
  // The tag is asked for only on reparse points. Otherwise, or when the query fails,
  // ClassifiedAttributes gets 0.
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    FILE_ATTRIBUTE_TAG_INFO tagInfo;
    if (GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tagInfo, sizeof tagInfo))
      tag = tagInfo.ReparseTag;
  }
  out.attributes = ClassifiedAttributes(info.dwFileAttributes, tag);
  out.volume = info.dwVolumeSerialNumber;
  // Joins the two 32-bit halves: high 1 and low 5 give 4294967301.
  out.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  out.size = (out.attributes & FILE_ATTRIBUTE_DIRECTORY)
                 ? 0
                 : (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  out.written = info.ftLastWriteTime;
  return true;
}

bool SystemFollowsLinks() {
  // Computed once per process, on the first call. An ntdll that exports wine_get_version marks
  // Wine.
  static const bool follows = [] {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return follows;
}

}  // namespace zelvo::win
