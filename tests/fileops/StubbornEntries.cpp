/*
 * Builds entries that make file operations fail: a file that cannot be deleted, a tiny mounted
 * file system and a bind mount. Each constructor tries its setup and, on failure, stores a message
 * in refusal_ instead of throwing. Each destructor undoes only what was set up. On Windows only
 * the file is attempted, by holding it open, and both mounts always refuse. On POSIX each fixture
 * first checks for an effective user id of 0.
 */
#include "StubbornEntries.h"

#include "platform/Fs.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace zelvo::test {

#ifdef _WIN32

namespace {
// Converts UTF-8 to UTF-16 in two calls: the first, with no buffer, returns the length, and the
// second fills a string of that length.
std::wstring Wide(const std::string& s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}
}  // namespace

UndeletableFile::UndeletableFile(const std::string& path) : path_(path) {
  // OPEN_EXISTING makes a missing file a refusal rather than creating it.
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    refusal_ = "cannot hold " + path + " open";
    return;
  }
  handle_ = h;
}

UndeletableFile::~UndeletableFile() {
  // handle_ stays null when the open failed, so only a handle that was really opened is closed.
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

SmallFileSystem::SmallFileSystem(const std::string& path, unsigned) : path_(path) {
  refusal_ = "no small file system can be mounted on Windows";
}

SmallFileSystem::~SmallFileSystem() = default;

BindMount::BindMount(const std::string&, const std::string& onto) : onto_(onto) {
  refusal_ = "no bind mounts on Windows";
}

BindMount::~BindMount() = default;

#else

namespace {
// Reads the inode flags, sets or clears only FS_IMMUTABLE_FL, and writes them back, so other flags
// are kept. O_NONBLOCK keeps the open from waiting on special files. The descriptor is closed
// whether or not the change worked.
bool SetImmutable(const std::string& path, bool on, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  if (!ok) why = std::string("the file system refuses the immutable flag (") + std::strerror(errno) + ")";
  close(fd);
  return ok;
}
}  // namespace

UndeletableFile::UndeletableFile(const std::string& path) : path_(path) {
  if (geteuid() != 0) {
    refusal_ = "marking a file immutable needs root";
    return;
  }
  std::string why;
  if (!SetImmutable(path, true, why)) refusal_ = why;
}

UndeletableFile::~UndeletableFile() {
  std::string why;
  // The flag is cleared only when setting it succeeded, so the file can be deleted with its test
  // folder afterwards.
  if (refusal_.empty()) SetImmutable(path_, false, why);
}

SmallFileSystem::SmallFileSystem(const std::string& path, unsigned kilobytes) : path_(path) {
  if (geteuid() != 0) {
    refusal_ = "mounting a small file system needs root";
    return;
  }
  // The mount point must exist before mount is called.
  if (!fs::CreateDirectories(path)) {
    refusal_ = "cannot create " + path;
    return;
  }
  // For example, 64 kilobytes gives the option "size=64k".
  const std::string options = "size=" + std::to_string(kilobytes) + "k";
  if (mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    refusal_ = std::string("cannot mount a tmpfs here (") + std::strerror(errno) + ")";
    return;
  }
  mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
  // MNT_DETACH unmounts lazily, so a mount that is still busy does not keep the destructor from
  // finishing.
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
}

BindMount::BindMount(const std::string& source, const std::string& onto) : onto_(onto) {
  if (geteuid() != 0) {
    refusal_ = "a bind mount needs root";
    return;
  }
  if (!fs::CreateDirectories(onto)) {
    refusal_ = "cannot create " + onto;
    return;
  }
  // MS_BIND ignores the type and data arguments and shows the source tree at onto.
  if (mount(source.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    refusal_ = std::string("cannot bind-mount here (") + std::strerror(errno) + ")";
    return;
  }
  mounted_ = true;
}

BindMount::~BindMount() {
  if (mounted_) umount2(onto_.c_str(), MNT_DETACH);
}

#endif

}  // namespace zelvo::test
