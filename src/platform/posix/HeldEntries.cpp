// Renaming, moving and making entries relative to folders held open by their descriptors.
#include "platform/HeldEntries.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zelvo::fs {
namespace {

// Two entries are the same entry only when both the device number and the inode number match.
FileId IdOfStat(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// Fifos, sockets and device nodes all come out as Unknown.
EntryType TypeOfStat(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return EntryType::Link;
  if (S_ISDIR(st.st_mode)) return EntryType::Directory;
  if (S_ISREG(st.st_mode)) return EntryType::File;
  return EntryType::Unknown;
}

// Accepts only a single entry name directly inside the held folder: "a" passes, while "", ".",
// ".." and "a/b" are refused, so no name can reach outside that folder.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// True when the entry `name` of `dir` is the entry `id`, never following a link.
bool IsEntry(int dir, const std::string& name, const FileId& id) {
  struct stat st;
  return fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && IdOfStat(st) == id;
}

}  // namespace

// fd is -1 while nothing is open; error keeps the errno of the last failed Open or MakeFolder; id
// is set only by a successful Open.
struct HeldDir::Impl {
  int fd = -1;
  int error = 0;
  FileId id;
};

HeldDir::HeldDir() : impl_(std::make_unique<Impl>()) {}

HeldDir::~HeldDir() {
  if (impl_->fd >= 0) close(impl_->fd);
}

bool HeldDir::Open(const std::string& path) {
  // Reopening closes the old descriptor first, so a failed reopen leaves the HeldDir closed rather
  // than still holding the old folder.
  if (impl_->fd >= 0) close(impl_->fd);
  impl_->fd = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st;
  if (impl_->fd < 0 || fstat(impl_->fd, &st) != 0) {
    // errno is taken before close(), which could overwrite it.
    impl_->error = errno;
    if (impl_->fd >= 0) close(impl_->fd);
    impl_->fd = -1;
    return false;
  }
  impl_->id = IdOfStat(st);
  impl_->error = 0;
  return true;
}

bool HeldDir::IsOpen() const {
  return impl_->fd >= 0;
}

int HeldDir::ErrorCode() const {
  return impl_->error;
}

const FileId& HeldDir::Id() const {
  return impl_->id;
}

bool HeldDir::EntryId(const std::string& name, FileId& id, EntryType& type) const {
  struct stat st;
  if (!IsPlainName(name)) {
    errno = EINVAL;
    return false;
  }
  // On failure errno is left from fstatat and impl_->error is not touched; a link is reported as
  // the link itself.
  if (fstatat(impl_->fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  id = IdOfStat(st);
  type = TypeOfStat(st);
  return true;
}

bool HeldDir::MakeFolder(const std::string& name) {
  if (!IsPlainName(name)) {
    errno = EINVAL;
    return false;
  }
  // The mode 0777 is narrowed by the process umask.
  if (mkdirat(impl_->fd, name.c_str(), 0777) == 0) return true;
  impl_->error = errno;
  return false;
}

HeldRename RenameHeldEntry(const HeldDir& from, const std::string& name, const FileId& id, const HeldDir& to,
                           const std::string& newName) {
  if (!IsPlainName(name) || !IsPlainName(newName)) {
    errno = EINVAL;
    return HeldRename::Failed;
  }
  const int src = from.Native().fd;
  const int dst = to.Native().fd;
  // The entry must still be `id` before it is moved, so a name reused by another entry is never
  // renamed.
  if (!IsEntry(src, name, id)) return HeldRename::NotTheSame;
  // RENAME_NOREPLACE makes the kernel refuse an existing `newName` with EEXIST instead of
  // replacing it.
  if (renameat2(src, name.c_str(), dst, newName.c_str(), RENAME_NOREPLACE) != 0) {
    const int code = errno;
    if (code == EEXIST) return HeldRename::NameTaken;
    if (code == EXDEV) return HeldRename::OtherVolume;
    // A folder moved into itself or below itself.
    if (code == EINVAL) return HeldRename::IntoItself;
    // The name vanished between the check and the rename.
    if (code == ENOENT) return HeldRename::NotTheSame;
    errno = code;
    return HeldRename::Failed;
  }
  // The check is repeated on the new name, because the entry under `name` may have been swapped
  // between the first check and the rename.
  if (IsEntry(dst, newName, id)) return HeldRename::Done;
  // Another entry was swapped in between the check and the rename: it goes back to its name.
  renameat2(dst, newName.c_str(), src, name.c_str(), RENAME_NOREPLACE);
  return HeldRename::NotTheSame;
}

}  // namespace zelvo::fs
