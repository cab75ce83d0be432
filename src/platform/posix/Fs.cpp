#include "platform/Fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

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
  impl_->dir = OpenFolderStream(
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), impl_->error);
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
  EntryInfo info;
  if (!StatAt(AT_FDCWD, path.c_str(), BaseName(path), false, info)) return kInvalidAttributes;
  return info.attributes;
}

bool SetAttributes(const std::string& path, uint32_t attributes) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) return true;  // a link has no permissions of its own
  mode_t mode = st.st_mode & 07777;
  if (attributes & kAttrReadOnly)
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;
  if (mode == (st.st_mode & 07777)) return true;
  return chmod(path.c_str(), mode) == 0;
}

bool Stat(const std::string& path, EntryInfo& out, bool followLinks) {
  return StatAt(AT_FDCWD, path.c_str(), BaseName(path), followLinks, out);
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  return lstat(path.c_str(), &st) == 0;  // a dangling link
}

bool DeleteFile(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return unlink(path.c_str()) == 0;
}

bool RemoveDirectory(const std::string& path) {
  return rmdir(path.c_str()) == 0;
}

bool CreateDirectory(const std::string& path) {
  return mkdir(path.c_str(), 0777) == 0;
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

long long ReadHead(const std::string& path, void* buffer, std::size_t n, int& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = read(fd, static_cast<char*>(buffer) + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      error = errno;
      close(fd);
      return -1;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  close(fd);
  error = 0;
  return static_cast<long long>(got);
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
  handle_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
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

// The process's file-creation mask as /proc tells it without changing it (umask() itself would
// set it for a moment, which other threads could notice). -1 when unknown.
int ReadUmask() {
  FILE* f = fopen("/proc/self/status", "re");
  if (!f) return -1;
  int mask = -1;
  char line[256];
  while (fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "Umask:", 6) == 0) {
      mask = static_cast<int>(std::strtol(line + 6, nullptr, 8));
      break;
    }
  }
  fclose(f);
  return mask;
}

int ProcessUmask() {
  static const int mask = ReadUmask();
  return mask;
}

// The walk opens sources without blocking (a pipe that took a file's place must not hang it);
// should a file system then refuse to wait for data, the descriptor goes back to blocking reads.
bool ClearNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Copies `size` bytes (the size the source had when it was opened) from `in` to `out`: in the
// kernel where it can, with a large buffer otherwise. An empty source is read once, since some
// files report no size and still have content.
bool CopyData(int in, int out, off_t size) {
  off_t done = 0;
  bool kernel = size > 0;
  if (size >= (off_t{1} << 20)) posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);  // larger read-ahead
  while (kernel && done < size) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(size - done), 0);
    if (n > 0) {
      done += n;
      continue;
    }
    if (n == 0) return true;  // the source became shorter meanwhile
    if (errno == EINTR) continue;
    if (errno == EAGAIN && ClearNonBlocking(in)) continue;
    if (!KernelCannotCopy(errno)) return false;
    kernel = false;  // this pair of files needs plain reads and writes
  }
  if (kernel) return true;
  static constexpr std::size_t kBuffer = 1 << 20;
  thread_local std::unique_ptr<char[]> buf;
  if (!buf) buf.reset(new char[kBuffer]);
  for (;;) {
    const ssize_t r = read(in, buf.get(), kBuffer);
    if (r < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN && ClearNonBlocking(in)) continue;
      return false;
    }
    if (r == 0) return true;
    if (!WriteFully(out, buf.get(), static_cast<std::size_t>(r))) return false;
  }
}

}  // namespace

bool GetFileId(const std::string& path, FileId& out) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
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

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct WalkFolder::Impl {
  DIR* dir = nullptr;
  int fd = -1;
  struct dirent* entry = nullptr;
  std::string name;
  std::string path;
  int error = 0;

  bool Adopt(int opened) {
    dir = OpenFolderStream(opened, error);
    if (!dir) return false;
    fd = opened;
    error = 0;
    return true;
  }
};

WalkFolder::WalkFolder() : impl_(std::make_unique<Impl>()) {}

WalkFolder::~WalkFolder() {
  Close();
}

bool WalkFolder::Open(const std::string& path) {
  Close();
  impl_->path = path;
  return impl_->Adopt(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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

void WalkFolder::Close() {
  if (impl_->dir) closedir(impl_->dir);
  impl_->dir = nullptr;
  impl_->fd = -1;
  impl_->entry = nullptr;
}

bool WalkFolder::IsOpen() const {
  return impl_->dir != nullptr;
}

int WalkFolder::ErrorCode() const {
  return impl_->error;
}

const std::string& WalkFolder::Path() const {
  return impl_->path;
}

bool WalkFolder::Id(FileId& out) const {
  struct stat st;
  if (impl_->fd < 0 || fstat(impl_->fd, &st) != 0) return false;
  out = IdOf(st);
  return true;
}

bool WalkFolder::Next() {
  return impl_->dir && NextEntry(impl_->dir, impl_->entry, impl_->name, impl_->error);
}

const std::string& WalkFolder::Name() const {
  return impl_->name;
}

EntryType WalkFolder::Kind() {
  if (!impl_->entry) return EntryType::Unknown;
  unsigned char type = impl_->entry->d_type;
  if (type == DT_UNKNOWN) {
    struct stat st;
    if (fstatat(impl_->fd, impl_->entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryType::Unknown;
    type = S_ISDIR(st.st_mode)   ? DT_DIR
           : S_ISLNK(st.st_mode) ? DT_LNK
           : S_ISREG(st.st_mode) ? DT_REG
                                 : DT_FIFO;
  }
  switch (type) {
    case DT_DIR:
      return EntryType::Directory;
    case DT_LNK:
      return EntryType::Link;
    case DT_REG:
      return EntryType::File;
    default:
      return EntryType::Unknown;
  }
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

bool WalkFolder::ClearReadOnly(const std::string& name) {
  struct stat st;
  if (fstatat(impl_->fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(st.st_mode)) return true;  // a link has no permissions of its own
  const mode_t old = st.st_mode & 07777;
  const mode_t mode = old | (S_ISDIR(st.st_mode) ? S_IRWXU : S_IWUSR);
  return mode == old || fchmodat(impl_->fd, name.c_str(), mode, 0) == 0;
}

bool WalkFolder::AllowRemovingEntries() {
  struct stat st;
  if (fstat(impl_->fd, &st) != 0) return false;
  const mode_t old = st.st_mode & 07777;
  const mode_t mode = old | S_IWUSR | S_IXUSR;
  return mode == old || fchmod(impl_->fd, mode) == 0;
}

bool WalkFolder::CopyFileTo(const std::string& name, const WalkFolder& target) {
  const int in = openat(impl_->fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return false;
  }
  const mode_t mode = st.st_mode & 07777;
  const int out =
      openat(target.impl_->fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
  if (out < 0) {
    const int saved = errno;
    close(in);
    errno = saved;
    return false;
  }
  bool ok = CopyData(in, out, st.st_size);
  if (ok) {
    // The copy keeps the source's times and permissions (the creation mask may have narrowed
    // them; a read-only source still gave a writable descriptor, since the file was new).
    const int mask = ProcessUmask();
    if (mask < 0 || (mode & static_cast<mode_t>(mask)) != 0 || (mode & 07000) != 0)
      ok = fchmod(out, mode) == 0;
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ok = futimens(out, times) == 0 && ok;
  }
  const int saved = errno;
  ok = close(out) == 0 && ok;
  close(in);
  if (!ok) {
    unlinkat(target.impl_->fd, name.c_str(), 0);
    errno = saved;
  }
  return ok;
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
