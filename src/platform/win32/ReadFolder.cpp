// The read walk's folders on Windows: the tree walk's folders (WalkFolder), whose listing through
// the folder's handle already carries each entry's size, time and attributes, so that no entry is
// opened to be measured.
#include "platform/ReadFolder.h"

namespace zelvo::fs {

struct ReadFolder::Impl {
  WalkFolder folder;
};

std::size_t ReadFolder::OpenFoldersAllowed() {
  return 1 << 20;  // Windows sets no small limit on the handles a process holds
}

ReadFolder::ReadFolder() : impl_(std::make_unique<Impl>()) {}

ReadFolder::~ReadFolder() = default;

bool ReadFolder::Open(const std::string& path) {
  return impl_->folder.Open(path);
}

bool ReadFolder::OpenChild(const ReadFolder& parent, const std::string& name) {
  return impl_->folder.OpenChild(parent.impl_->folder, name);
}

void ReadFolder::Close() {
  impl_->folder.Close();
}

bool ReadFolder::IsOpen() const {
  return impl_->folder.IsOpen();
}

int ReadFolder::ErrorCode() const {
  return impl_->folder.ErrorCode();
}

bool ReadFolder::Id(FileId& out) {
  return impl_->folder.Id(out);
}

void ReadFolder::Suspend() {
  impl_->folder.Suspend();
}

bool ReadFolder::Resume(const ReadFolder& child) {
  return impl_->folder.Resume(child.impl_->folder);
}

bool ReadFolder::Next() {
  return impl_->folder.Next();
}

const std::string& ReadFolder::Name() const {
  return impl_->folder.Name();
}

EntryType ReadFolder::Kind() {
  return impl_->folder.Kind();
}

bool ReadFolder::StatCurrent(EntryInfo& out) {
  return impl_->folder.StatEntry(impl_->folder.Name(), out, /*followLinks=*/false);
}

}  // namespace zelvo::fs
