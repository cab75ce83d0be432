// Renaming, moving and making entries relative to folders held open by handle: the entry is
// opened as itself (a link never followed) and renamed through that handle.
#include "platform/HeldEntries.h"

#include "platform/win32/ExactPath.h"
#include "platform/win32/HeldFolder.h"
#include "platform/win32/NtFile.h"
#include "platform/win32/WinText.h"

namespace zelvo::fs {
namespace {

// True only for a single entry name: not empty, not "." or "..", and with no backslash, slash or
// colon, so "a\\b" or "x:s" never reaches the held folder as a path or stream.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

// The link check comes first, so a link to a folder is reported as Link, not Directory.
EntryType TypeOfFacts(const win::HandleFacts& facts) {
  if (facts.IsLink()) return EntryType::Link;
  if (facts.IsFolder()) return EntryType::Directory;
  return EntryType::File;
}

}  // namespace

struct HeldDir::Impl {
  win::HeldFolder folder;
  int error = 0;
  // Set from the held folder's volume and file index when Open succeeds.
  FileId id;
};

HeldDir::HeldDir() : impl_(std::make_unique<Impl>()) {}

HeldDir::~HeldDir() = default;

bool HeldDir::Open(const std::string& path) {
  if (!impl_->folder.Open(win::ExactPath(path))) {
    impl_->error = static_cast<int>(GetLastError());
    return false;
  }
  impl_->id = {impl_->folder.Facts().volume, impl_->folder.Facts().index};
  impl_->error = 0;
  return true;
}

bool HeldDir::IsOpen() const {
  return impl_->folder.IsOpen();
}

int HeldDir::ErrorCode() const {
  return impl_->error;
}

const FileId& HeldDir::Id() const {
  return impl_->id;
}

// Failures leave their code only as the thread's last error; `error` is not touched. For a link
// the system follows, the identity is that of the place it stands for, as StatEntry gives it.
bool HeldDir::EntryId(const std::string& name, FileId& id, EntryType& type) const {
  if (!IsPlainName(name)) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  win::HandleFacts facts;
  if (!impl_->folder.StatEntry(win::Widen(name), facts)) return false;
  id = {facts.volume, facts.index};
  type = TypeOfFacts(facts);
  return true;
}

bool HeldDir::MakeFolder(const std::string& name) {
  if (!IsPlainName(name)) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  if (impl_->folder.CreateSubfolder(win::Widen(name))) return true;
  impl_->error = static_cast<int>(GetLastError());
  return false;
}

HeldRename RenameHeldEntry(const HeldDir& from, const std::string& name, const FileId& id, const HeldDir& to,
                           const std::string& newName) {
  if (!IsPlainName(name) || !IsPlainName(newName)) {
    SetLastError(ERROR_INVALID_NAME);
    return HeldRename::Failed;
  }
  // The entry itself, through a handle: what is renamed is the object that was checked.
  win::UniqueHandle entry;
  win::HandleFacts facts;
  // Any failure to open the entry as itself, a missing name or a link the system followed
  // included, is reported as NotTheSame.
  if (!from.Native().folder.OpenEntry(win::Widen(name), DELETE, 0, entry, facts))
    return HeldRename::NotTheSame;
  // Another object now holds the name, so nothing is renamed.
  if (FileId{facts.volume, facts.index} != id) return HeldRename::NotTheSame;
  if (win::RenameIn(entry.Get(), to.Native().folder.Get(), win::Widen(newName))) return HeldRename::Done;
  const DWORD code = GetLastError();
  // Both existence codes mean the same to the caller: the new name is taken in `to`.
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return HeldRename::NameTaken;
  if (code == ERROR_NOT_SAME_DEVICE) return HeldRename::OtherVolume;
  SetLastError(code);
  return HeldRename::Failed;
}

}  // namespace zelvo::fs
