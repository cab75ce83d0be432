// The tree walks' folders on Windows: each held open by handle, its entries read through that
// handle and opened, created, renamed and removed relative to it (see HeldFolder), so that a name
// is never looked up again along a path and a link met inside is never followed.
#include <vector>

#include "platform/Fs.h"
#include "platform/win32/DirList.h"
#include "platform/win32/ExactPath.h"
#include "platform/win32/HeldFolder.h"
#include "platform/win32/WinText.h"

namespace zelvo::fs {

struct WalkFolder::Impl {
  win::HeldFolder folder;
  std::string path;
  // The folder's entries, read completely at the first Next().
  std::vector<win::ListedEntry> entries;
  bool listed = false;
  DWORD listError = 0;
  std::size_t next = 0;  // the entry after the current one
  std::string name;      // the current entry's name
  int kind = -1;         // the current entry's EntryType, once known
  int error = 0;

  bool Failed() {
    error = static_cast<int>(GetLastError());
    return false;
  }
  bool Done(bool ok) { return ok || Failed(); }
};

WalkFolder::WalkFolder() : impl_(std::make_unique<Impl>()) {}

WalkFolder::~WalkFolder() = default;

bool WalkFolder::Open(const std::string& path) {
  Close();
  impl_->path = path;
  impl_->error = 0;
  return impl_->Done(impl_->folder.Open(win::ExactPath(path)));
}

bool WalkFolder::OpenChild(const WalkFolder& parent, const std::string& name) {
  Close();
  impl_->path = JoinPath(parent.impl_->path, name);
  impl_->error = 0;
  return impl_->Done(impl_->folder.OpenChild(parent.impl_->folder, win::Widen(name)));
}

void WalkFolder::Close() {
  impl_->folder.Close();
  impl_->entries.clear();
  impl_->listed = false;
  impl_->listError = 0;
  impl_->next = 0;
  impl_->name.clear();
  impl_->kind = -1;
}

bool WalkFolder::IsOpen() const {
  return impl_->folder.IsOpen();
}

int WalkFolder::ErrorCode() const {
  return impl_->error;
}

const std::string& WalkFolder::Path() const {
  return impl_->path;
}

bool WalkFolder::Id(FileId& out) const {
  if (!impl_->folder.IsOpen()) return false;
  out.volume = impl_->folder.Facts().volume;
  out.index = impl_->folder.Facts().index;
  return true;
}

bool WalkFolder::Next() {
  Impl& d = *impl_;
  if (!d.folder.IsOpen()) return false;
  if (!d.listed) {
    win::ListAll(d.folder.Get(), d.entries, d.listError);
    d.listed = true;
  }
  d.kind = -1;
  if (d.next >= d.entries.size()) {
    // What could be read has been handed out; a failed reading is told now.
    d.error = static_cast<int>(d.listError);
    d.name.clear();
    return false;
  }
  d.name = win::Narrow(d.entries[d.next].name);
  ++d.next;
  return true;
}

const std::string& WalkFolder::Name() const {
  return impl_->name;
}

EntryType WalkFolder::Kind() {
  Impl& d = *impl_;
  if (d.next == 0 || d.name.empty()) return EntryType::Unknown;
  if (d.kind < 0) {
    const win::ListedEntry& e = d.entries[d.next - 1];
    EntryType kind = EntryType::File;
    if (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT)
      kind = EntryType::Link;
    else if (e.attributes & FILE_ATTRIBUTE_DIRECTORY)
      kind = EntryType::Directory;
    else if (win::SystemFollowsLinks() && d.folder.IsLinkEntry(e.name))
      kind = EntryType::Link;  // a link to a file that the listing shows as the file
    d.kind = static_cast<int>(kind);
  }
  return static_cast<EntryType>(d.kind);
}

bool WalkFolder::DeleteEntry(const std::string& name) {
  return impl_->Done(impl_->folder.DeleteEntry(win::Widen(name)));
}

bool WalkFolder::RemoveSubfolder(const std::string& name) {
  return impl_->Done(impl_->folder.RemoveSubfolder(win::Widen(name)));
}

bool WalkFolder::CreateSubfolder(const std::string& name) {
  return impl_->Done(impl_->folder.CreateSubfolder(win::Widen(name)));
}

bool WalkFolder::ClearReadOnly(const std::string& name) {
  constexpr DWORD kCleared = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  return impl_->Done(impl_->folder.ChangeAttributes(win::Widen(name), kCleared, 0));
}

bool WalkFolder::AllowRemovingEntries() {
  return true;
}

bool WalkFolder::CopyFileTo(const std::string& name, const WalkFolder& target) {
  const std::wstring w = win::Widen(name);
  return impl_->Done(impl_->folder.CopyFileTo(w, target.impl_->folder, w));
}

bool WalkFolder::CopyLinkTo(const std::string& name, const WalkFolder& target) {
  return impl_->Done(impl_->folder.CopyLinkTo(win::Widen(name), target.impl_->folder));
}

}  // namespace zelvo::fs
