// The read walk's folders on POSIX: descriptors opened relative to their parents' with
// O_NOFOLLOW, names read with getdents64, entries examined with fstatat(AT_SYMLINK_NOFOLLOW).
#include "platform/ReadFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace zelvo::fs {
namespace {

// Folders are opened for reading; a path longer than PATH_MAX is handled by OpenPath instead.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Layout of the records that getdents64 returns: d_reclen is the length of the whole record, and
// d_name ends with a 0 byte.
struct linux_dirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

FileId IdOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// Opens the folder `path` however long it is: a path the kernel takes at once is opened so, a
// longer one part by part, each part relative to the folder before it (links followed, as a
// path lookup would).
int OpenPath(const std::string& path) {
  // Below PATH_MAX the kernel resolves the path in one open, and "" means the current folder.
  if (path.size() < PATH_MAX) return open(path.empty() ? "." : path.c_str(), kFolderFlags);
  // A relative long path starts at AT_FDCWD, which the fd >= 0 tests below never close.
  int fd = path[0] == '/' ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    if (end > pos) {
      const int next = openat(fd, path.substr(pos, end - pos).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      // errno is kept across close(), which could overwrite it.
      const int saved = errno;
      if (fd >= 0) close(fd);
      if (next < 0) {
        errno = saved;
        return -1;
      }
      fd = next;
    }
    pos = end + 1;
  }
  // The O_PATH descriptor of the last part, made one that can be read.
  const int opened = openat(fd, ".", kFolderFlags);
  const int saved = errno;
  if (fd >= 0) close(fd);
  errno = saved;
  return opened;
}

}  // namespace

// suspended means Suspend closed fd while keeping id, so Resume can reopen the folder through a
// child's "..". The listing is read once (read), and entries hold offsets into names, not
// pointers, because names grows and reallocates.
struct ReadFolder::Impl {
  int fd = -1;
  int error = 0;
  bool suspended = false;
  bool read = false;
  bool readFailed = false;
  std::string names;                                        // every name, each ended by a 0 byte
  std::vector<std::pair<uint32_t, unsigned char>> entries;  // where each name starts, its d_type
  std::size_t next = 0;
  std::string name;
  unsigned char type = DT_UNKNOWN;
  FileId id;
  bool haveId = false;

  // A failed open records its errno as the error; a successful one clears the error.
  bool Adopt(int opened) {
    fd = opened;
    error = opened < 0 ? errno : 0;
    return opened >= 0;
  }

  // One 64 KiB buffer per thread is reused. The call repeats until getdents64 returns 0, and EINTR
  // is retried. Any other error returns false and keeps the names gathered so far.
  bool ReadAll() {
    static constexpr std::size_t kBuffer = 64 * 1024;
    thread_local std::unique_ptr<char[]> buf;
    if (!buf) buf.reset(new char[kBuffer]);
    for (;;) {
      const long n = syscall(SYS_getdents64, fd, buf.get(), kBuffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) return true;
      for (long pos = 0; pos < n;) {
        const auto* e = reinterpret_cast<const linux_dirent64*>(buf.get() + pos);
        // The position moves on before the dot test, so skipped records still advance the loop.
        pos += e->d_reclen;
        if (IsDotOrDotDot(e->d_name)) continue;
        entries.emplace_back(static_cast<uint32_t>(names.size()), e->d_type);
        names.append(e->d_name);
        names.push_back('\0');
      }
    }
  }
};

std::size_t ReadFolder::OpenFoldersAllowed() {
  struct rlimit limit;
  // An unlimited or unreadable limit is taken as 1 << 20, which is 1048576 descriptors.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 20;
  return static_cast<std::size_t>(limit.rlim_cur);
}

ReadFolder::ReadFolder() : impl_(std::make_unique<Impl>()) {}

ReadFolder::~ReadFolder() {
  Close();
}

bool ReadFolder::Open(const std::string& path) {
  Close();
  return impl_->Adopt(OpenPath(path));
}

bool ReadFolder::OpenChild(const ReadFolder& parent, const std::string& name) {
  Close();
  if (parent.impl_->fd < 0) {
    impl_->error = EBADF;
    return false;
  }
  // With O_NOFOLLOW a link under `name` is not followed; the open fails instead.
  return impl_->Adopt(openat(parent.impl_->fd, name.c_str(), kFolderFlags | O_NOFOLLOW));
}

void ReadFolder::Close() {
  if (impl_->fd >= 0) close(impl_->fd);
  impl_->fd = -1;
  impl_->suspended = false;
}

bool ReadFolder::IsOpen() const {
  return impl_->fd >= 0;
}

int ReadFolder::ErrorCode() const {
  return impl_->error;
}

// The id is taken once with fstat and cached, so later calls succeed even while the folder is
// suspended.
bool ReadFolder::Id(FileId& out) {
  if (!impl_->haveId) {
    struct stat st;
    if (impl_->fd < 0 || fstat(impl_->fd, &st) != 0) return false;
    impl_->id = IdOf(st);
    impl_->haveId = true;
  }
  out = impl_->id;
  return true;
}

void ReadFolder::Suspend() {
  if (impl_->fd < 0) return;
  FileId id;
  // The id is captured while the descriptor is still valid, because Resume compares the reopened
  // folder against it.
  Id(id);
  close(impl_->fd);
  impl_->fd = -1;
  impl_->suspended = true;
}

bool ReadFolder::Resume(const ReadFolder& child) {
  Impl& d = *impl_;
  // A folder that was never suspended only reports whether it is open.
  if (!d.suspended) return d.fd >= 0;
  if (child.impl_->fd < 0 || !d.haveId) {
    d.error = EBADF;
    return false;
  }
  // The child must still be open: this folder is found again as the child's "..", which works
  // whatever the path's length.
  const int fd = openat(child.impl_->fd, "..", kFolderFlags);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !(IdOf(st) == d.id)) {
    // The child is no longer inside this folder: it was moved meanwhile.
    d.error = fd < 0 ? errno : ESTALE;
    if (fd >= 0) close(fd);
    return false;
  }
  d.fd = fd;
  d.suspended = false;
  return true;
}

bool ReadFolder::Next() {
  Impl& d = *impl_;
  // The first call reads the whole listing. A read failure is recorded in readFailed and error,
  // yet the names read before it are still handed out.
  if (!d.read) {
    if (d.fd < 0) return false;
    d.read = true;
    if (!d.ReadAll()) {
      d.readFailed = true;
      d.error = errno;
    }
  }
  // Past the end, Name() is "" and the type is unknown.
  if (d.next >= d.entries.size()) {
    d.name.clear();
    d.type = DT_UNKNOWN;
    return false;
  }
  const auto& [offset, type] = d.entries[d.next++];
  // The name runs from its offset up to its terminating 0 byte.
  d.name.assign(d.names.c_str() + offset);
  d.type = type;
  return true;
}

const std::string& ReadFolder::Name() const {
  return impl_->name;
}

// The type comes from getdents64's d_type. DT_UNKNOWN, which some file systems give, falls back to
// fstatat without following links.
EntryType ReadFolder::Kind() {
  const Impl& d = *impl_;
  switch (d.type) {
    case DT_DIR:
      return EntryType::Directory;
    case DT_LNK:
      return EntryType::Link;
    case DT_REG:
      return EntryType::File;
    case DT_UNKNOWN: {
      struct stat st;
      if (fstatat(d.fd, d.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryType::Unknown;
      return S_ISDIR(st.st_mode)   ? EntryType::Directory
             : S_ISLNK(st.st_mode) ? EntryType::Link
             : S_ISREG(st.st_mode) ? EntryType::File
                                   : EntryType::Unknown;
    }
    default:
      return EntryType::Unknown;
  }
}

// Fills in Windows-style attributes: hidden for a leading '.', read-only when the owner write bit
// is clear, and the reparse-point bit for a link.
bool ReadFolder::StatCurrent(EntryInfo& out) {
  const Impl& d = *impl_;
  struct stat st;
  if (fstatat(d.fd, d.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  const bool link = S_ISLNK(st.st_mode);
  uint32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= kAttrDirectory;
  if (link) a |= kAttrReparsePoint;
  if (!(st.st_mode & S_IWUSR)) a |= kAttrReadOnly;
  if (d.name[0] == '.') a |= kAttrHidden;
  // A link to a folder carries the directory attribute, as a junction does on Windows.
  struct stat target;
  // This second fstatat follows the link, so a dangling link keeps only the reparse-point bit.
  if (link && fstatat(d.fd, d.name.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode)) a |= kAttrDirectory;
  // A writable, non-hidden regular file sets no bit and gets kAttrNormal.
  out.attributes = a == 0 ? kAttrNormal : a;
  // Folders report size 0; a link reports its own size, the length of its target path.
  out.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  // The modification time is kept in whole seconds.
  out.mtime = st.st_mtim.tv_sec;
  return true;
}

}  // namespace zelvo::fs
