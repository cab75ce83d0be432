#include "platform/Fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/posix/RegularFile.h"

namespace zelvo::fs {
namespace {

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The last part of a path, for the hidden rule (a name that starts with ".").
const char* BaseName(const std::string& path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::size_t slash = path.rfind('/', end - 1);
  return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

void FillInfo(const struct stat& st, const char* name, bool isLink, EntryInfo& out) {
  uint32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= kAttrDirectory;
  if (isLink) a |= kAttrReparsePoint;
  if (!(st.st_mode & S_IWUSR)) a |= kAttrReadOnly;
  if (name[0] == '.') a |= kAttrHidden;
  if (a == 0) a = kAttrNormal;
  out.attributes = a;
  out.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  out.mtime = st.st_mtim.tv_sec;
}

// Stats `name` relative to the folder `dirfd` (AT_FDCWD for a whole path).
bool StatAt(int dirfd, const char* name, const char* shownName, bool followLinks, EntryInfo& out) {
  struct stat st;
  if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISLNK(st.st_mode)) {
    FillInfo(st, shownName, false, out);
    return true;
  }
  if (followLinks) {
    struct stat target;
    if (fstatat(dirfd, name, &target, 0) == 0) {
      FillInfo(target, shownName, true, out);
      return true;
    }
    // A dangling link shows as a file of size 0 with the link's own time.
    FillInfo(st, shownName, true, out);
    out.attributes &= ~kAttrDirectory;
    out.size = 0;
    return true;
  }
  FillInfo(st, shownName, true, out);
  out.size = static_cast<uint64_t>(st.st_size);
  // A link to a folder carries the directory attribute, as a junction does on Windows.
  struct stat target;
  if (fstatat(dirfd, name, &target, 0) == 0 && S_ISDIR(target.st_mode)) out.attributes |= kAttrDirectory;
  return true;
}

// A folder stream over `fd`, a descriptor that open() or openat() gave for a folder; null with
// `error` set when the open failed (fd < 0) or no stream can be made (the descriptor is closed).
DIR* OpenFolderStream(int fd, int& error) {
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  DIR* dir = fdopendir(fd);
  if (!dir) {
    error = errno;
    close(fd);
  }
  return dir;
}

// Reads on to the next entry of `dir` other than "." and "..", setting `entry` and `name`; false
// at the end or on a read error, with `error` set to errno (0 at the end) and `entry` null.
bool NextEntry(DIR* dir, struct dirent*& entry, std::string& name, int& error) {
  for (;;) {
    errno = 0;
    struct dirent* e = readdir(dir);
    if (!e) {
      error = errno;
      entry = nullptr;
      return false;
    }
    if (IsDotOrDotDot(e->d_name)) continue;
    entry = e;
    name.assign(e->d_name);
    return true;
  }
}

// The identity of the file that `st` describes.
FileId IdOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// Writes all `n` bytes at `p` to `fd`, again after interruptions; a write that takes nothing
// fails with ENOSPC.
bool WriteFully(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// True when copy_file_range failed with `error` only because the kernel cannot copy between this
// pair of files: plain reads and writes will do it.
bool KernelCannotCopy(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF;
}

// Paths up to this length go to the system as they are; longer ones are opened piece by piece.
constexpr std::size_t kShortPath = 3072;

// The folder that holds the last part of a path of any length, and that part: AT_FDCWD and the
// whole path when it is short enough, otherwise a handle of the folder reached piece by piece
// and the rest. The path must outlive the AtPath.
class AtPath {
 public:
  explicit AtPath(const std::string& path) {
    if (path.size() < kShortPath) {
      name_ = path.c_str();
      return;
    }
    std::size_t pos = 0;
    while (path.size() - pos >= kShortPath) {
      std::size_t cut = path.rfind('/', pos + kShortPath - 1);
      if (cut == std::string::npos || cut < pos) {
        errno = ENAMETOOLONG;
        Fail();
        return;
      }
      const std::string piece = cut == 0 ? std::string("/") : path.substr(pos, cut - pos);
      const int next = openat(dirfd_, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (next < 0) {
        Fail();
        return;
      }
      if (dirfd_ >= 0) close(dirfd_);
      dirfd_ = next;
      pos = cut + 1;
    }
    rest_ = path.substr(pos);
    if (rest_.empty()) rest_ = ".";
    name_ = rest_.c_str();
  }
  ~AtPath() {
    if (dirfd_ >= 0) close(dirfd_);
  }
  AtPath(const AtPath&) = delete;
  AtPath& operator=(const AtPath&) = delete;

  bool Ok() const { return name_ != nullptr; }
  int Dir() const { return dirfd_; }
  const char* Name() const { return name_; }

 private:
  void Fail() {
    const int saved = errno;
    if (dirfd_ >= 0) close(dirfd_);
    dirfd_ = AT_FDCWD;
    name_ = nullptr;
    errno = saved;
  }

  int dirfd_ = AT_FDCWD;
  std::string rest_;
  const char* name_ = nullptr;
};

// An entry of a folder held open as itself, never through a link, for changes made on the very
// object that was examined: a name swapped for a link (or anything else) after the examination
// changes nothing but what the handle holds.
class EntryHandle {
 public:
  EntryHandle(int dirfd, const char* name) : fd_(openat(dirfd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC)) {}
  ~EntryHandle() {
    if (fd_ >= 0) close(fd_);
  }
  EntryHandle(const EntryHandle&) = delete;
  EntryHandle& operator=(const EntryHandle&) = delete;

  // What the handle holds; false (errno set) when the entry could not be opened.
  bool Examine(struct stat& out) const { return fd_ >= 0 && fstat(fd_, &out) == 0; }

  // Gives the held entry (never a link) the permission bits `mode`: where the kernel has
  // fchmodat2, on the handle itself; otherwise through the process's own view of the handle in
  // /proc, which names the very object held, not the name it was opened under.
  bool ChangeMode(mode_t mode) const {
    constexpr long kFchmodat2 = 452;
    if (syscall(kFchmodat2, fd_, "", mode, AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return chmod(self.c_str(), mode) == 0;
  }

 private:
  int fd_;
};

}  // namespace

LocalTime ToLocalTime(FileTime t) {
  const time_t tt = static_cast<time_t>(t);
  struct tm tm {};
  LocalTime lt;
  if (!localtime_r(&tt, &tm)) return lt;
  lt.year = tm.tm_year + 1900;
  lt.month = tm.tm_mon + 1;
  lt.day = tm.tm_mday;
  lt.hour = tm.tm_hour;
  lt.minute = tm.tm_min;
  lt.second = tm.tm_sec;
  return lt;
}

// ---- DirReader ----

struct DirReader::Impl {
  DIR* dir = nullptr;
  struct dirent* entry = nullptr;
  std::string name;
  int error = 0;
};

DirReader::DirReader(const std::string& folder) : impl_(std::make_unique<Impl>()) {
  const std::string named = folder.empty() ? std::string(".") : folder;
  AtPath at(named);
  impl_->dir = OpenFolderStream(
      at.Ok() ? openat(at.Dir(), at.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1, impl_->error);
}

DirReader::~DirReader() {
  if (impl_->dir) closedir(impl_->dir);
}

bool DirReader::IsOpen() const {
  return impl_->dir != nullptr;
}

bool DirReader::Next() {
  return impl_->dir && NextEntry(impl_->dir, impl_->entry, impl_->name, impl_->error);
}

const std::string& DirReader::Name() const {
  return impl_->name;
}

EntryType DirReader::Type() const {
  if (!impl_->entry) return EntryType::Unknown;
  switch (impl_->entry->d_type) {
    case DT_DIR:
      return EntryType::Directory;
    case DT_LNK:
      return EntryType::Link;
    case DT_UNKNOWN:
      return EntryType::Unknown;
    default:
      return EntryType::File;
  }
}

bool DirReader::Stat(EntryInfo& out, bool followLinks) const {
  if (!impl_->entry) return false;
  return StatAt(dirfd(impl_->dir), impl_->entry->d_name, impl_->entry->d_name, followLinks, out);
}

int DirReader::ErrorCode() const {
  return impl_->error;
}

// ---- Paths ----

uint32_t GetAttributes(const std::string& path) {
  AtPath at(path);
  EntryInfo info;
  if (!at.Ok() || !StatAt(at.Dir(), at.Name(), BaseName(path), false, info)) return kInvalidAttributes;
  return info.attributes;
}

bool SetAttributes(const std::string& path, uint32_t attributes) {
  AtPath at(path);
  if (!at.Ok()) return false;
  const EntryHandle entry(at.Dir(), at.Name());
  struct stat st;
  if (!entry.Examine(st)) return false;
  if (S_ISLNK(st.st_mode)) return true;  // a link has no permissions of its own
  const mode_t old = st.st_mode & 07777;
  const mode_t mode =
      (attributes & kAttrReadOnly) ? old & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH) : old | S_IWUSR;
  return mode == old || entry.ChangeMode(mode);
}

bool Stat(const std::string& path, EntryInfo& out, bool followLinks) {
  AtPath at(path);
  return at.Ok() && StatAt(at.Dir(), at.Name(), BaseName(path), followLinks, out);
}

bool Exists(const std::string& path) {
  AtPath at(path);
  struct stat st;
  return at.Ok() && fstatat(at.Dir(), at.Name(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsDirectory(const std::string& path) {
  AtPath at(path);
  struct stat st;
  return at.Ok() && fstatat(at.Dir(), at.Name(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  AtPath at(path);
  struct stat st;
  if (!at.Ok()) return false;
  if (fstatat(at.Dir(), at.Name(), &st, 0) == 0) return !S_ISDIR(st.st_mode);
  return fstatat(at.Dir(), at.Name(), &st, AT_SYMLINK_NOFOLLOW) == 0;  // a dangling link
}

bool DeleteFile(const std::string& path) {
  AtPath at(path);
  struct stat st;
  if (!at.Ok()) return false;
  if (fstatat(at.Dir(), at.Name(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return unlinkat(at.Dir(), at.Name(), 0) == 0;
}

bool RemoveDirectory(const std::string& path) {
  AtPath at(path);
  return at.Ok() && unlinkat(at.Dir(), at.Name(), AT_REMOVEDIR) == 0;
}

bool CreateDirectory(const std::string& path) {
  AtPath at(path);
  return at.Ok() && mkdirat(at.Dir(), at.Name(), 0777) == 0;
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  std::string partial;
  partial.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    partial.push_back(path[i]);
    const bool atEnd = i + 1 == path.size();
    if ((path[i] == '/' || atEnd) && partial != "/") {
      if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  return IsDirectory(path);
}

bool CopyFile(const std::string& source, const std::string& target, bool failIfExists) {
  File in;
  if (!in.OpenRead(source)) return false;
  struct stat st;
  if (fstat(in.NativeHandle(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  File out;
  if (!out.Create(target, failIfExists)) return false;
  bool ok = out.CopyFrom(in);
  if (ok) {
    // Times and permissions go with the copy, as the platform copy does on Windows.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out.NativeHandle(), times);
    fchmod(out.NativeHandle(), st.st_mode & 07777);
  }
  ok = out.Close() && ok;
  if (!ok) {
    const int saved = errno;
    unlink(target.c_str());
    errno = saved;
  }
  return ok;
}

bool MoveFile(const std::string& source, const std::string& target) {
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot rename without replacing: link and unlink instead (files only), which
  // fails on an existing target just the same.
  if (link(source.c_str(), target.c_str()) != 0) return false;
  if (unlink(source.c_str()) != 0) {
    const int saved = errno;
    unlink(target.c_str());
    errno = saved;
    return false;
  }
  return true;
}

bool ReadLink(const std::string& link, std::string& target) {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = readlink(link.c_str(), buf.data(), buf.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < buf.size()) {
      buf.resize(static_cast<std::size_t>(n));
      target = std::move(buf);
      return true;
    }
    buf.resize(buf.size() * 2);
  }
}

bool CreateSymlink(const std::string& target, const std::string& link, bool) {
  return symlink(target.c_str(), link.c_str()) == 0;
}

int LastError() {
  return errno;
}

std::string ErrorText(int code) {
  char buf[256];
  // The GNU strerror_r returns the text, which may or may not be in buf.
  const char* text = strerror_r(code, buf, sizeof buf);
  return text ? std::string(text) : std::string();
}

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

std::string ProgramFolder() {
  std::string buf(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return std::string(1, kPathSep);
  buf.resize(static_cast<std::size_t>(n));
  const std::size_t slash = buf.rfind('/');
  return buf.substr(0, slash + 1);
}

std::string HomeFolder() {
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const struct passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

std::string AccountHomeFolder() {
  std::string home;
  if (const struct passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

bool IsMountPoint(const std::string& path) {
  AtPath at(path);
  if (!at.Ok()) return false;
  const int fd = openat(at.Dir(), at.Name(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  struct statx self;
  bool mounted = false;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &self) == 0) {
    if (self.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) {
      mounted = (self.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    } else {
      struct statx parent;
      mounted =
          statx(fd, "..", 0, STATX_MNT_ID, &parent) == 0 &&
          ((self.stx_mask & parent.stx_mask & STATX_MNT_ID)
               ? self.stx_mnt_id != parent.stx_mnt_id
               : (self.stx_dev_major != parent.stx_dev_major || self.stx_dev_minor != parent.stx_dev_minor));
    }
  }
  close(fd);
  return mounted;
}

long long ReadHead(const std::string& path, void* buffer, std::size_t n, int& error, bool followLinks) {
  HeadFacts ignored;
  return ReadHeadAndFacts(path, buffer, n, error, ignored, followLinks);
}

// ---- File ----

File::~File() {
  Close();
}

File::File(File&& other) noexcept : handle_(other.handle_) {
  other.handle_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

bool File::OpenRead(const std::string& path) {
  Close();
  handle_ = posix::OpenRegularFile(path.c_str(), posix::LinkRule::Follow);
  return handle_ >= 0;
}

bool File::Create(const std::string& path, bool exclusive) {
  Close();
  handle_ =
      open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (exclusive ? O_EXCL : O_TRUNC), 0666);
  return handle_ >= 0;
}

bool File::IsOpen() const {
  return handle_ >= 0;
}

long long File::Read(void* buffer, std::size_t n) {
  for (;;) {
    const ssize_t r = read(handle_, buffer, n);
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

bool File::WriteAll(const void* buffer, std::size_t n) {
  return WriteFully(handle_, static_cast<const char*>(buffer), n);
}

bool File::CopyFrom(File& source) {
  // In-kernel copy first (it also lets file systems share extents); plain reads and writes
  // where the kernel cannot do it for this pair of files.
  for (;;) {
    const ssize_t n = copy_file_range(source.handle_, nullptr, handle_, nullptr, 1 << 30, 0);
    if (n > 0) continue;
    if (n == 0) return true;
    if (errno == EINTR) continue;
    if (!KernelCannotCopy(errno)) return false;
    break;
  }
  return CopyThroughBuffer(source);
}

bool File::Close() {
  if (handle_ < 0) return true;
  const int rc = close(handle_);
  handle_ = -1;
  return rc == 0;
}

// ---- Tree walks relative to open folders ----

namespace {

// The walk opens sources without blocking (a pipe that took a file's place must not hang it);
// should a file system then refuse to wait for data, the descriptor goes back to blocking reads.
bool ClearNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// File content goes over in chunks of this size, so that a stop is heard within a fraction of a
// second however large the file.
constexpr off_t kChunk = off_t{8} << 20;

// Copies the bytes [from, to) of `in` to the same place of `out`: in the kernel where it can,
// with plain reads and writes otherwise. `kernel` says whether the kernel may still be tried.
CopyOutcome CopyRange(int in, int out, off_t from, off_t to, bool& kernel, ProgressSink* sink) {
  static constexpr std::size_t kBuffer = 1 << 20;
  thread_local std::unique_ptr<char[]> buf;
  off_t done = from;
  while (done < to) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(to - done, kChunk));
    ssize_t n;
    if (kernel) {
      loff_t inOff = done, outOff = done;
      n = copy_file_range(in, &inOff, out, &outOff, want, 0);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN && ClearNonBlocking(in)) continue;
        if (!KernelCannotCopy(errno)) return CopyOutcome::Failed;
        kernel = false;  // this pair of files needs plain reads and writes
        continue;
      }
    } else {
      if (!buf) buf.reset(new char[kBuffer]);
      n = pread(in, buf.get(), std::min(want, kBuffer), done);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN && ClearNonBlocking(in)) continue;
        return CopyOutcome::Failed;
      }
      for (ssize_t put = 0; put < n;) {
        const ssize_t w = pwrite(out, buf.get() + put, static_cast<std::size_t>(n - put), done + put);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
          if (w == 0) errno = ENOSPC;
          return CopyOutcome::Failed;
        }
        put += w;
      }
    }
    if (n == 0) break;  // the source became shorter meanwhile
    done += n;
    if (sink) {
      sink->Bytes(static_cast<uint64_t>(n));
      if (sink->StopRequested()) return CopyOutcome::Stopped;
    }
  }
  return CopyOutcome::Done;
}

// Copies the content of `in` (described by `st`, as it was when opened) to the empty file `out`.
// Holes of a sparse source stay holes. An empty source is read once, since some files report no
// size and still have content.
CopyOutcome CopyData(int in, int out, const struct stat& st, ProgressSink* sink) {
  const off_t size = st.st_size;
  bool kernel = true;
  if (size == 0) {
    char probe[4096];
    for (;;) {
      const ssize_t r = read(in, probe, sizeof probe);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 && errno == EAGAIN && ClearNonBlocking(in)) continue;
      if (r < 0) return CopyOutcome::Failed;
      if (r == 0) return CopyOutcome::Done;
      if (!WriteFully(out, probe, static_cast<std::size_t>(r))) return CopyOutcome::Failed;
    }
  }
  if (size >= (off_t{1} << 20)) posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);  // larger read-ahead
  // Fewer blocks than bytes: the file may have holes. Only the parts with data are copied.
  if (static_cast<off_t>(st.st_blocks) * 512 < size) {
    off_t pos = 0;
    for (;;) {
      const off_t data = lseek(in, pos, SEEK_DATA);
      if (data < 0) {
        if (errno == ENXIO) break;                           // no data after pos: the rest is a hole
        return CopyRange(in, out, pos, size, kernel, sink);  // the file system cannot tell
      }
      if (data >= size) break;
      off_t hole = lseek(in, data, SEEK_HOLE);
      if (hole < 0 || hole > size) hole = size;
      const CopyOutcome r = CopyRange(in, out, data, hole, kernel, sink);
      if (r != CopyOutcome::Done) return r;
      pos = hole;
    }
    return ftruncate(out, size) == 0 ? CopyOutcome::Done : CopyOutcome::Failed;
  }
  return CopyRange(in, out, 0, size, kernel, sink);
}

// The mount a descriptor's file lies on: the mount's own number where the kernel tells it (a bind
// mount of the same device has its own), the device number otherwise.
bool MountOf(int fd, uint64_t& out) {
  struct statx stx;
  if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &stx) != 0) return false;
  out = (stx.stx_mask & STATX_MNT_ID)
            ? stx.stx_mnt_id
            : (uint64_t{stx.stx_dev_major} << 32 | stx.stx_dev_minor) | (uint64_t{1} << 63);
  return true;
}

// One entry of a folder as its reading gave it: where its name starts in the names buffer, and
// its d_type.
struct ReadEntry {
  uint32_t offset;
  unsigned char type;
};

struct linux_dirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

// Reads every entry of the folder `fd` but "." and "..". False with errno set when the reading
// failed midway; what was read until then stays in `names` and `entries`.
bool ReadAllEntries(int fd, std::string& names, std::vector<ReadEntry>& entries) {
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
      pos += e->d_reclen;
      if (IsDotOrDotDot(e->d_name)) continue;
      entries.push_back({static_cast<uint32_t>(names.size()), e->d_type});
      names.append(e->d_name);
      names.push_back('\0');
    }
  }
}

}  // namespace

bool GetFileId(const std::string& path, FileId& out) {
  AtPath at(path);
  struct stat st;
  if (!at.Ok() || fstatat(at.Dir(), at.Name(), &st, 0) != 0) return false;
  out = IdOf(st);
  return true;
}

bool RealPath(const std::string& path, std::string& out) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return false;
  out = resolved;
  std::free(resolved);
  return true;
}

struct WalkFolder::Impl {
  int fd = -1;
  bool suspended = false;
  bool read = false;
  bool readFailed = false;
  std::string names;
  std::vector<ReadEntry> entries;
  std::size_t next = 0;
  unsigned char type = DT_UNKNOWN;
  std::string name;
  std::string path;
  int error = 0;
  FileId id;
  bool haveId = false;
  mutable uint64_t mount = 0;
  mutable bool haveMount = false;

  bool Adopt(int opened) {
    if (opened < 0) {
      error = errno;
      return false;
    }
    fd = opened;
    error = 0;
    return true;
  }
  void Reset() {
    if (fd >= 0) close(fd);
    fd = -1;
    suspended = read = readFailed = haveId = haveMount = false;
    names.clear();
    entries.clear();
    next = 0;
    type = DT_UNKNOWN;
    name.clear();
  }
};

WalkFolder::WalkFolder() : impl_(std::make_unique<Impl>()) {}

WalkFolder::~WalkFolder() {
  Close();
}

bool WalkFolder::Open(const std::string& path) {
  Close();
  impl_->path = path;
  const std::string named = path.empty() ? std::string(".") : path;
  AtPath at(named);
  if (!at.Ok()) return impl_->Adopt(-1);
  return impl_->Adopt(openat(at.Dir(), at.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool WalkFolder::OpenHolderOf(const std::string& path, std::string& name) {
  std::size_t end = path.size();
  while (end > 0 && path[end - 1] == '/') --end;
  const std::size_t slash = end == 0 ? std::string::npos : path.rfind('/', end - 1);
  name = path.substr(slash == std::string::npos ? 0 : slash + 1,
                     end - (slash == std::string::npos ? 0 : slash + 1));
  if (name.empty()) {
    Close();
    impl_->path = path;
    impl_->error = EINVAL;
    return false;
  }
  if (slash == std::string::npos) return Open(".");
  return Open(slash == 0 ? std::string("/") : path.substr(0, slash));
}

bool WalkFolder::OpenChild(const WalkFolder& parent, const std::string& name) {
  Close();
  impl_->path = JoinPath(parent.impl_->path, name);
  if (parent.impl_->fd < 0) {
    impl_->error = EBADF;
    return false;
  }
  return impl_->Adopt(
      openat(parent.impl_->fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool WalkFolder::OpenChildUnnamed(const WalkFolder& parent, const std::string& name) {
  Close();
  impl_->path.clear();
  if (parent.impl_->fd < 0) {
    impl_->error = EBADF;
    return false;
  }
  return impl_->Adopt(
      openat(parent.impl_->fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

void WalkFolder::Close() {
  impl_->Reset();
}

bool WalkFolder::IsOpen() const {
  return impl_->fd >= 0;
}

int WalkFolder::ErrorCode() const {
  return impl_->error;
}

const std::string& WalkFolder::Path() const {
  return impl_->path;
}

bool WalkFolder::Id(FileId& out) const {
  if (impl_->haveId) {
    out = impl_->id;
    return true;
  }
  struct stat st;
  if (impl_->fd < 0 || fstat(impl_->fd, &st) != 0) return false;
  impl_->id = IdOf(st);
  impl_->haveId = true;
  out = impl_->id;
  return true;
}

void WalkFolder::Suspend() {
  if (impl_->fd < 0) return;
  FileId id;
  Id(id);
  close(impl_->fd);
  impl_->fd = -1;
  impl_->suspended = true;
}

bool WalkFolder::IsSuspended() const {
  return impl_->suspended;
}

bool WalkFolder::Resume(const WalkFolder& child) {
  if (!impl_->suspended) return impl_->fd >= 0;
  if (child.impl_->fd < 0 || !impl_->haveId) {
    impl_->error = EBADF;
    return false;
  }
  const int fd = openat(child.impl_->fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !(IdOf(st) == impl_->id)) {
    // The child is no longer inside this folder: it was moved meanwhile.
    impl_->error = fd < 0 ? errno : ESTALE;
    if (fd >= 0) close(fd);
    errno = impl_->error;
    return false;
  }
  impl_->fd = fd;
  impl_->suspended = false;
  return true;
}

bool WalkFolder::SameMount(const WalkFolder& child) const {
  if (impl_->fd < 0 || child.impl_->fd < 0) return false;
  if (!impl_->haveMount) impl_->haveMount = MountOf(impl_->fd, impl_->mount);
  if (!child.impl_->haveMount) child.impl_->haveMount = MountOf(child.impl_->fd, child.impl_->mount);
  return impl_->haveMount && child.impl_->haveMount && impl_->mount == child.impl_->mount;
}

bool WalkFolder::Next() {
  Impl& d = *impl_;
  if (d.fd < 0 && !d.read) return false;
  if (!d.read) {
    d.read = true;
    if (!ReadAllEntries(d.fd, d.names, d.entries)) {
      d.readFailed = true;
      d.error = errno;
    }
  }
  if (d.next >= d.entries.size()) {
    d.type = DT_UNKNOWN;
    d.name.clear();
    if (d.readFailed) errno = d.error;
    return false;
  }
  const ReadEntry& e = d.entries[d.next++];
  d.name.assign(d.names.c_str() + e.offset);
  d.type = e.type;
  return true;
}

const std::string& WalkFolder::Name() const {
  return impl_->name;
}

namespace {

EntryType KindOfMode(mode_t mode) {
  return S_ISDIR(mode)   ? EntryType::Directory
         : S_ISLNK(mode) ? EntryType::Link
         : S_ISREG(mode) ? EntryType::File
                         : EntryType::Unknown;
}

}  // namespace

EntryType WalkFolder::Kind() {
  if (impl_->name.empty()) return EntryType::Unknown;
  switch (impl_->type) {
    case DT_DIR:
      return EntryType::Directory;
    case DT_LNK:
      return EntryType::Link;
    case DT_REG:
      return EntryType::File;
    case DT_UNKNOWN: {
      EntryType kind = EntryType::Unknown;
      KindOf(impl_->name, kind);
      return kind;
    }
    default:
      return EntryType::Unknown;
  }
}

bool WalkFolder::KindOf(const std::string& name, EntryType& out) const {
  struct stat st;
  if (fstatat(impl_->fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  out = KindOfMode(st.st_mode);
  return true;
}

bool WalkFolder::StatEntry(const std::string& name, EntryInfo& out, bool followLinks) const {
  return StatAt(impl_->fd, name.c_str(), name.c_str(), followLinks, out);
}

bool WalkFolder::DeleteEntry(const std::string& name) {
  return unlinkat(impl_->fd, name.c_str(), 0) == 0;
}

bool WalkFolder::RemoveSubfolder(const std::string& name) {
  return unlinkat(impl_->fd, name.c_str(), AT_REMOVEDIR) == 0;
}

bool WalkFolder::CreateSubfolder(const std::string& name) {
  return mkdirat(impl_->fd, name.c_str(), 0777) == 0;
}

bool WalkFolder::ClearReadOnly(const std::string& name, EntryType expected) {
  const EntryHandle entry(impl_->fd, name.c_str());
  struct stat st;
  if (!entry.Examine(st)) return false;
  const EntryType kind = KindOfMode(st.st_mode);
  if (kind != expected) {
    // Not what the walk saw there: left as it is.
    errno = kind == EntryType::Link ? ELOOP : kind == EntryType::Directory ? EISDIR : ENOTDIR;
    return false;
  }
  // Removing an entry asks nothing of the entry's own mode, only of its folder's: a file or
  // link keeps its mode. A folder gets owner read, write and search, so that its entries can be
  // listed and removed; its other bits stay.
  if (kind != EntryType::Directory) return true;
  const mode_t old = st.st_mode & 07777;
  const mode_t mode = old | S_IRWXU;
  return mode == old || entry.ChangeMode(mode);
}

bool WalkFolder::AllowRemovingEntries() {
  struct stat st;
  if (fstat(impl_->fd, &st) != 0) return false;
  const mode_t old = st.st_mode & 07777;
  const mode_t mode = old | S_IWUSR | S_IXUSR;
  return mode == old || fchmod(impl_->fd, mode) == 0;
}

namespace {

// A new file in the folder `dirfd` that has no name yet, and that gets its name only once it is
// complete: an unnamed file where the file system has them, otherwise a file under a temporary
// name that is renamed into place.
class PendingFile {
 public:
  explicit PendingFile(int dirfd) : dirfd_(dirfd) {
    fd_ = openat(dirfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) return;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return;
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temp_ = ".zelvo-part-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
      fd_ =
          openat(dirfd, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) temp_.clear();
  }
  ~PendingFile() { Discard(); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int Fd() const { return fd_; }

  // Gives the complete file the name `name`, never replacing anything: NameTaken when the name
  // is taken, Failed (errno set) on another error.
  CopyOutcome Publish(const std::string& name) {
    if (temp_.empty()) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      if (linkat(AT_FDCWD, self.c_str(), dirfd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return Closed();
      if (errno == EEXIST) return CopyOutcome::NameTaken;
      if (linkat(fd_, "", dirfd_, name.c_str(), AT_EMPTY_PATH) == 0) return Closed();
      return errno == EEXIST ? CopyOutcome::NameTaken : CopyOutcome::Failed;
    }
    if (renameat2(dirfd_, temp_.c_str(), dirfd_, name.c_str(), RENAME_NOREPLACE) == 0) {
      temp_.clear();
      return Closed();
    }
    if (errno == EEXIST) return CopyOutcome::NameTaken;
    if (errno != EINVAL && errno != ENOSYS) return CopyOutcome::Failed;
    // The file system cannot rename without replacing: a second name, then the temporary one
    // goes.
    if (linkat(dirfd_, temp_.c_str(), dirfd_, name.c_str(), 0) != 0)
      return errno == EEXIST ? CopyOutcome::NameTaken : CopyOutcome::Failed;
    unlinkat(dirfd_, temp_.c_str(), 0);
    temp_.clear();
    return Closed();
  }

 private:
  CopyOutcome Closed() {
    const int fd = fd_;
    fd_ = -1;
    // The content is complete; a failing close on a local file system reports a write error.
    return close(fd) == 0 ? CopyOutcome::Done : CopyOutcome::Failed;
  }
  void Discard() {
    const int saved = errno;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlinkat(dirfd_, temp_.c_str(), 0);
    temp_.clear();
    errno = saved;
  }

  int dirfd_;
  int fd_ = -1;
  std::string temp_;
};

}  // namespace

CopyOutcome WalkFolder::CopyFileTo(const std::string& name, const WalkFolder& target, const NameSeries& names,
                                   ProgressSink* progress, bool followLink, std::string* made) {
  struct Closer {
    int fd;
    ~Closer() {
      const int saved = errno;
      if (fd >= 0) close(fd);
      errno = saved;
    }
  };
  if (impl_->fd < 0 || target.impl_->fd < 0) {
    errno = EBADF;
    return CopyOutcome::Failed;
  }
  const Closer in{openat(impl_->fd, name.c_str(),
                         O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW))};
  if (in.fd < 0) return CopyOutcome::Failed;
  struct stat st;
  if (fstat(in.fd, &st) != 0) return CopyOutcome::Failed;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return CopyOutcome::Failed;
  }
  PendingFile out(target.impl_->fd);
  if (out.Fd() < 0) return CopyOutcome::Failed;
  const CopyOutcome copied = CopyData(in.fd, out.Fd(), st, progress);
  if (copied != CopyOutcome::Done) return copied;
  // The copy keeps the source's time and permissions, but never set-user-ID or set-group-ID:
  // it belongs to whoever pastes.
  if (fchmod(out.Fd(), st.st_mode & 01777) != 0) return CopyOutcome::Failed;
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (futimens(out.Fd(), times) != 0) return CopyOutcome::Failed;
  for (unsigned attempt = 0;; ++attempt) {
    const std::string candidate = names(attempt);
    if (candidate.empty()) return CopyOutcome::NameTaken;
    const CopyOutcome put = out.Publish(candidate);
    if (put == CopyOutcome::Done && made) *made = candidate;
    if (put != CopyOutcome::NameTaken) return put;
    struct stat taken;
    if (fstatat(target.impl_->fd, candidate.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(taken.st_mode))
      return CopyOutcome::NameTaken;
  }
}

bool WalkFolder::CopyLinkTo(const std::string& name, const WalkFolder& target) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t n = readlinkat(impl_->fd, name.c_str(), text.data(), text.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      break;
    }
    text.resize(text.size() * 2);
  }
  return symlinkat(text.c_str(), target.impl_->fd, name.c_str()) == 0;
}

}  // namespace zelvo::fs
