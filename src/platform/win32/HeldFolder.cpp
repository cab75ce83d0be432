#include "platform/win32/HeldFolder.h"

#include <winioctl.h>
#include <winternl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/DirList.h"

namespace zelvo::win {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ACCESS_MASK kFolderAccess =
    FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | FILE_TRAVERSE | SYNCHRONIZE;

// The attribute bits a program may set; the rest (folder, reparse point, ...) belong to the
// system.
constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                            FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;

// Sets the attributes (the settable ones of `attributes`) and, when given, the last-write time
// of an open entry; the other times stay.
bool SetBasics(HANDLE h, DWORD attributes, const FILETIME* written) {
  FILE_BASIC_INFO basic{};
  if (written) {
    basic.LastWriteTime.LowPart = written->dwLowDateTime;
    basic.LastWriteTime.HighPart = static_cast<LONG>(written->dwHighDateTime);
  }
  basic.FileAttributes = attributes & kSettable;
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;  // 0 would mean "keep"
  return SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic) != 0;
}

// Copies the rest of `in` into `out` through a buffer, telling `progress` (may be null) of every
// chunk and asking it after each whether to stop.
fs::CopyOutcome CopyData(HANDLE in, HANDLE out, fs::ProgressSink* progress) {
  static constexpr DWORD kChunk = 1 << 20;
  std::unique_ptr<char[]> buf(new char[kChunk]);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, buf.get(), kChunk, &got, nullptr)) return fs::CopyOutcome::Failed;
    if (got == 0) return fs::CopyOutcome::Done;
    for (DWORD done = 0; done < got;) {
      DWORD put = 0;
      if (!WriteFile(out, buf.get() + done, got - done, &put, nullptr)) return fs::CopyOutcome::Failed;
      if (put == 0) {
        SetLastError(ERROR_DISK_FULL);
        return fs::CopyOutcome::Failed;
      }
      done += put;
    }
    if (progress) {
      progress->Bytes(got);
      if (progress->StopRequested()) return fs::CopyOutcome::Stopped;
    }
  }
}

// Removes a file this walk made and could not finish; the error that made it fail stays the
// thread's last error.
void Discard(HANDLE h) {
  const DWORD error = GetLastError();
  SetBasics(h, 0, nullptr);  // a read-only file could not be deleted
  MarkForDeletion(h);
  SetLastError(error);
}

// A name for a file that is still being written, unlikely to be met (the file is also made hidden).
std::wstring PartialName(unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  return L".zelvo-partial-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) +
         L"-" + std::to_wstring(attempt);
}

// The last part of a name within a volume ("x" of "\\a\\x"); "" for the root.
std::wstring NamePart(const std::wstring& path) {
  const std::size_t sep = path.rfind(L'\\');
  return sep == std::wstring::npos ? path : path.substr(sep + 1);
}

// The part before the last separator ("\\a" of "\\a\\x", "" of "\\x").
std::wstring FolderPart(const std::wstring& path) {
  const std::size_t sep = path.rfind(L'\\');
  return sep == std::wstring::npos ? std::wstring() : path.substr(0, sep);
}

std::wstring WithoutTrailingDotsAndBlanks(std::wstring part) {
  while (!part.empty() && (part.back() == L'.' || part.back() == L' ')) part.pop_back();
  return part;
}

// Wine tells the name of an open entry in the form the ordinary path rules give it: the last part
// loses all its trailing dots and blanks, every other part one trailing dot. True when
// `entryName` (so told) can be the entry `name` of the folder whose name is `folderName` (so
// told): every part above the folder's own is the same, the folder's own part and the entry's
// part the same but for trailing dots and blanks.
bool SameEntryPlace(const std::wstring& entryName, const std::wstring& folderName, const std::wstring& name) {
  const std::wstring holder = FolderPart(entryName);
  if (WithoutTrailingDotsAndBlanks(NamePart(entryName)) != WithoutTrailingDotsAndBlanks(name)) return false;
  if (folderName == L"\\") return holder.empty();  // the volume's root
  return FolderPart(holder) == FolderPart(folderName) &&
         WithoutTrailingDotsAndBlanks(NamePart(holder)) == WithoutTrailingDotsAndBlanks(NamePart(folderName));
}

}  // namespace

bool HeldFolder::Open(const std::wstring& exactPath) {
  Close();
  handle_.Reset(CreateFileW(exactPath.c_str(), kFolderAccess, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle_.Valid()) return false;
  if (!FactsOf(handle_.Get(), facts_)) {
    Close();
    return false;
  }
  if (!(facts_.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Close();
    SetLastError(ERROR_DIRECTORY);
    return false;
  }
  return true;
}

bool HeldFolder::OpenChild(const HeldFolder& parent, const std::wstring& name) {
  Close();
  UniqueHandle h;
  HandleFacts facts;
  if (!parent.OpenEntry(name, kFolderAccess, FILE_DIRECTORY_FILE, h, facts)) {
    // A link to a file, opened as a folder, gives "not a folder" where it should say "a link".
    fs::EntryType kind;
    if (GetLastError() == ERROR_DIRECTORY && parent.KindOf(name, kind) && kind == fs::EntryType::Link)
      SetLastError(kStoppedOnLink);
    return false;
  }
  if (facts.IsLink()) {
    SetLastError(kStoppedOnLink);
    return false;
  }
  handle_.Reset(h.Release());
  facts_ = facts;
  return true;
}

void HeldFolder::Close() {
  handle_.Reset();
  ownName_.clear();
  ownNameState_ = 0;
}

const std::wstring* HeldFolder::OwnName() const {
  if (ownNameState_ == 0) ownNameState_ = NameOf(handle_.Get(), ownName_) ? 1 : -1;
  return ownNameState_ > 0 ? &ownName_ : nullptr;
}

bool HeldFolder::Names(HANDLE entry, uint64_t index, const std::wstring& name, bool& unnamed) const {
  std::wstring entryName;
  const std::wstring* folderName = OwnName();
  unnamed = !folderName || !NameOf(entry, entryName);
  if (unnamed) {
    // Without the names the handle cannot be told from a link's target on a system that
    // follows links; elsewhere the handle's attributes have told it already.
    return !SystemFollowsLinks();
  }
  if (!SystemFollowsLinks()) {
    std::wstring expected = *folderName;
    if (expected.empty() || expected.back() != L'\\') expected += L'\\';
    expected += name;
    return CompareStringOrdinal(entryName.c_str(), static_cast<int>(entryName.size()), expected.c_str(),
                                static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
  }
  if (!SameEntryPlace(entryName, *folderName, name)) return false;
  if (NamePart(entryName) == name) return true;
  // The last part came back in another form, as it does for "x." and "x ", or it is another
  // entry of the folder, reached through a link. Such a link's handle is that other entry, which
  // the listing shows with the same identity: the handle is accepted only when no other entry of
  // the folder has its identity.
  FolderListing listing(handle_.Get());
  ListedEntry listed;
  while (listing.Next(listed))
    if (listed.index == index && listed.name != name) return false;
  return listing.Error() == 0;
}

bool HeldFolder::OpenEntry(const std::wstring& name, ACCESS_MASK access, ULONG options, UniqueHandle& out,
                           HandleFacts& facts) const {
  UniqueHandle h(OpenIn(handle_.Get(), name, access | FILE_READ_ATTRIBUTES, FILE_OPEN, options));
  if (!h.Valid() || !FactsOf(h.Get(), facts)) return false;
  bool unnamed = false;
  if (!Names(h.Get(), facts.index, name, unnamed)) {
    // Wine names nothing on a file system mounted below its drive's root: an entry there is
    // refused as one on another device.
    SetLastError(unnamed && facts.volume != facts_.volume ? ERROR_NOT_SAME_DEVICE : kStoppedOnLink);
    return false;
  }
  out.Reset(h.Release());
  return true;
}

bool HeldFolder::KindOf(const std::wstring& name, fs::EntryType& out) const {
  UniqueHandle h;
  HandleFacts facts;
  if (!OpenEntry(name, 0, 0, h, facts)) {
    if (GetLastError() != kStoppedOnLink) return false;
    out = fs::EntryType::Link;
    return true;
  }
  out = facts.IsLink()                                  ? fs::EntryType::Link
        : (facts.attributes & FILE_ATTRIBUTE_DIRECTORY) ? fs::EntryType::Directory
                                                        : fs::EntryType::File;
  return true;
}

bool HeldFolder::StatEntry(const std::wstring& name, HandleFacts& out) const {
  UniqueHandle h;
  if (OpenEntry(name, 0, 0, h, out)) return true;
  if (GetLastError() != kStoppedOnLink) return false;
  h.Reset(OpenIn(handle_.Get(), name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0, FILE_ATTRIBUTE_NORMAL, true));
  if (!h.Valid() || !FactsOf(h.Get(), out)) {
    out = HandleFacts{};  // a link whose target is out of reach
  }
  out.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  out.size = 0;
  return true;
}

bool HeldFolder::DeleteEntry(const std::wstring& name) const {
  UniqueHandle h;
  HandleFacts facts;
  if (!OpenEntry(name, DELETE, 0, h, facts)) return false;
  if (facts.IsFolder() || (!facts.IsLink() && (facts.attributes & FILE_ATTRIBUTE_READONLY))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // An entry whose handle lies on another volume is the root of a file system mounted there,
  // which Wine shows as a reparse point: it is left as it is.
  if (facts.volume != facts_.volume) {
    SetLastError(ERROR_NOT_SAME_DEVICE);
    return false;
  }
  return MarkForDeletion(h.Get());
}

bool HeldFolder::RemoveSubfolder(const std::wstring& name) const {
  UniqueHandle h;
  HandleFacts facts;
  if (!OpenEntry(name, DELETE, FILE_DIRECTORY_FILE, h, facts)) return false;
  if (!facts.IsFolder()) {
    SetLastError(facts.IsLink() ? kStoppedOnLink : ERROR_DIRECTORY);
    return false;
  }
  return MarkForDeletion(h.Get());
}

bool HeldFolder::CreateSubfolder(const std::wstring& name) const {
  UniqueHandle h(OpenIn(handle_.Get(), name, FILE_LIST_DIRECTORY, FILE_CREATE, FILE_DIRECTORY_FILE));
  return h.Valid();
}

bool HeldFolder::ChangeAttributes(const std::wstring& name, DWORD mask, DWORD values,
                                  fs::EntryType expected) const {
  return ChangeAttributesOf(name, mask, values, &expected);
}

bool HeldFolder::ChangeAttributes(const std::wstring& name, DWORD mask, DWORD values) const {
  return ChangeAttributesOf(name, mask, values, nullptr);
}

bool HeldFolder::ChangeAttributesOf(const std::wstring& name, DWORD mask, DWORD values,
                                    const fs::EntryType* expected) const {
  UniqueHandle h;
  HandleFacts facts;
  if (!OpenEntry(name, FILE_WRITE_ATTRIBUTES, 0, h, facts)) return false;
  const bool wantLink = expected && *expected == fs::EntryType::Link;
  const bool wantFolder = expected && *expected == fs::EntryType::Directory;
  if (expected && (facts.IsLink() != wantLink || (!facts.IsLink() && facts.IsFolder() != wantFolder))) {
    // Not what the walk saw there: left as it is.
    SetLastError(facts.IsLink() ? kStoppedOnLink : facts.IsFolder() ? ERROR_ACCESS_DENIED : ERROR_DIRECTORY);
    return false;
  }
  const DWORD wanted = (facts.attributes & ~mask) | (values & mask);
  if ((wanted & kSettable) == (facts.attributes & kSettable)) return true;
  return SetBasics(h.Get(), wanted, nullptr);
}

fs::CopyOutcome HeldFolder::CopyFileTo(const std::wstring& name, const HeldFolder& target,
                                       const std::function<std::wstring(unsigned)>& names,
                                       fs::ProgressSink* progress, bool followLink,
                                       std::wstring* made) const {
  constexpr ULONG kReadOptions = FILE_NON_DIRECTORY_FILE | FILE_SEQUENTIAL_ONLY;
  UniqueHandle in;
  HandleFacts facts;
  if (!OpenEntry(name, GENERIC_READ, kReadOptions, in, facts) || facts.IsLink()) {
    if (facts.IsLink()) SetLastError(kStoppedOnLink);
    if (!followLink || GetLastError() != kStoppedOnLink) return fs::CopyOutcome::Failed;
    // The place the link stands for, as the caller asked.
    in.Reset(OpenIn(handle_.Get(), name, GENERIC_READ, FILE_OPEN, kReadOptions, FILE_ATTRIBUTE_NORMAL, true));
    if (!in.Valid() || !FactsOf(in.Get(), facts)) return fs::CopyOutcome::Failed;
  }
  if (GetFileType(in.Get()) != FILE_TYPE_DISK) {
    SetLastError(static_cast<DWORD>(fs::kErrorNotRegular));
    return fs::CopyOutcome::Failed;
  }
  UniqueHandle out;
  for (unsigned attempt = 0; !out.Valid(); ++attempt) {
    out.Reset(OpenIn(target.Get(), PartialName(attempt),
                     GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, FILE_CREATE,
                     FILE_NON_DIRECTORY_FILE | FILE_SEQUENTIAL_ONLY, FILE_ATTRIBUTE_HIDDEN));
    const DWORD error = GetLastError();
    if (!out.Valid() && (attempt >= 16 || (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)))
      return fs::CopyOutcome::Failed;
  }
  fs::CopyOutcome outcome = CopyData(in.Get(), out.Get(), progress);
  if (outcome == fs::CopyOutcome::Done && !SetBasics(out.Get(), facts.attributes, &facts.written))
    outcome = fs::CopyOutcome::Failed;
  for (unsigned attempt = 0; outcome == fs::CopyOutcome::Done; ++attempt) {
    const std::wstring candidate = names(attempt);
    if (candidate.empty()) {
      outcome = fs::CopyOutcome::NameTaken;
    } else if (RenameIn(out.Get(), target.Get(), candidate)) {
      if (made) *made = candidate;
      return fs::CopyOutcome::Done;
    } else if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) {
      outcome = fs::CopyOutcome::Failed;
    } else {
      // A name taken by a folder ends the series; one taken by anything else moves on.
      fs::EntryType kind;
      if (target.KindOf(candidate, kind) && kind == fs::EntryType::Directory)
        outcome = fs::CopyOutcome::NameTaken;
    }
  }
  Discard(out.Get());
  return outcome;
}

bool HeldFolder::CopyLinkTo(const std::wstring& name, const HeldFolder& target) const {
  UniqueHandle in;
  HandleFacts facts;
  if (!OpenEntry(name, 0, 0, in, facts)) return false;
  if (!facts.IsLink()) {
    SetLastError(ERROR_NOT_A_REPARSE_POINT);
    return false;
  }
  std::vector<unsigned char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  if (!DeviceIoControl(in.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                       static_cast<DWORD>(data.size()), &got, nullptr))
    return false;
  const bool folder = (facts.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  UniqueHandle out(OpenIn(target.Get(), name, FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES | DELETE, FILE_CREATE,
                          folder ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE));
  if (!out.Valid()) return false;
  DWORD unused = 0;
  if (!DeviceIoControl(out.Get(), FSCTL_SET_REPARSE_POINT, data.data(), got, nullptr, 0, &unused, nullptr)) {
    Discard(out.Get());
    return false;
  }
  return true;
}

}  // namespace zelvo::win
