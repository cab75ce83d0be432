// The tree walks' folders on Windows: each held open by handle, its entries read through that
// handle and opened, created, renamed and removed relative to it (see HeldFolder), so that a name
// is never looked up again along a path and a link met inside is never followed.
//
// A suspended folder keeps its handle: Windows sets no small limit on the handles a process may
// hold, and a folder never closed needs no proof that it is still the same one when the walk
// comes back to it.
#include <vector>

#include "platform/Fs.h"
#include "platform/win32/DirList.h"
#include "platform/win32/ExactPath.h"
#include "platform/win32/FileTimes.h"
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
  bool suspended = false;
  std::string name;  // the current entry's name
  int kind = -1;     // the current entry's EntryType, once known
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

bool WalkFolder::OpenHolderOf(const std::string& path, std::string& name) {
  Close();
  impl_->error = 0;
  std::wstring holder, last;
  if (!win::HolderAndName(path, holder, last)) {
    impl_->path = path;
    return impl_->Failed();
  }
  name = win::Narrow(last);
  impl_->path = win::ShownPath(holder);
  return impl_->Done(impl_->folder.Open(holder));
}

bool WalkFolder::OpenChild(const WalkFolder& parent, const std::string& name) {
  Close();
  impl_->path = JoinPath(parent.impl_->path, name);
  impl_->error = 0;
  return impl_->Done(impl_->folder.OpenChild(parent.impl_->folder, win::Widen(name)));
}

bool WalkFolder::OpenChildUnnamed(const WalkFolder& parent, const std::string& name) {
  Close();
  impl_->path.clear();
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
  impl_->suspended = false;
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

void WalkFolder::Suspend() {
  impl_->suspended = impl_->folder.IsOpen();
}

bool WalkFolder::IsSuspended() const {
  return impl_->suspended;
}

bool WalkFolder::Resume(const WalkFolder&) {
  impl_->suspended = false;
  return impl_->Done(impl_->folder.IsOpen() || (SetLastError(ERROR_INVALID_HANDLE), false));
}

// Another volume mounted in a folder is a reparse point, never entered as a folder; what is
// left to tell is a folder of another volume reached otherwise (a host's mount under Wine).
bool WalkFolder::SameMount(const WalkFolder& child) const {
  return impl_->folder.IsOpen() && child.impl_->folder.IsOpen() &&
         impl_->folder.Facts().volume == child.impl_->folder.Facts().volume;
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
    else if (win::SystemFollowsLinks())
      d.folder.KindOf(e.name, kind);  // a link to a file, which the listing shows as the file
    d.kind = static_cast<int>(kind);
  }
  return static_cast<EntryType>(d.kind);
}

bool WalkFolder::KindOf(const std::string& name, EntryType& out) const {
  return impl_->folder.KindOf(win::Widen(name), out);
}

bool WalkFolder::StatEntry(const std::string& name, EntryInfo& out, bool) const {
  const Impl& d = *impl_;
  win::HandleFacts facts;
  // The current entry's details are in the listing already (what the system would say of the
  // entry itself); any other entry is opened.
  if (d.next > 0 && !d.name.empty() && name == d.name) {
    const win::ListedEntry& e = d.entries[d.next - 1];
    facts.attributes = e.attributes;
    facts.size = e.size;
    facts.written = e.written;
    if (d.kind == static_cast<int>(EntryType::Link)) {
      facts.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
      facts.size = 0;
    }
  } else if (!d.folder.StatEntry(win::Widen(name), facts)) {
    return false;
  }
  out = win::InfoOf(facts.attributes, facts.size, facts.written);
  return true;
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

bool WalkFolder::ClearReadOnly(const std::string& name, EntryType expected) {
  constexpr DWORD kCleared = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  return impl_->Done(impl_->folder.ChangeAttributes(win::Widen(name), kCleared, 0, expected));
}

bool WalkFolder::AllowRemovingEntries() {
  return true;
}

CopyOutcome WalkFolder::CopyFileTo(const std::string& name, const WalkFolder& target, const NameSeries& names,
                                   ProgressSink* progress, bool followLink, std::string* made) {
  std::wstring taken;
  const CopyOutcome outcome = impl_->folder.CopyFileTo(
      win::Widen(name), target.impl_->folder,
      [&names](unsigned attempt) { return win::Widen(names(attempt)); }, progress, followLink, &taken);
  if (outcome == CopyOutcome::Failed) impl_->Failed();
  if (outcome == CopyOutcome::Done && made) *made = win::Narrow(taken);
  return outcome;
}

bool WalkFolder::CopyLinkTo(const std::string& name, const WalkFolder& target) {
  return impl_->Done(impl_->folder.CopyLinkTo(win::Widen(name), target.impl_->folder));
}

}  // namespace zelvo::fs
