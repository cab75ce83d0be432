#include "platform/posix/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/Fs.h"

namespace zelvo::fs::posix {
namespace {

// The errno that tells why an entry of mode `mode` is not read.
int WhyNotRead(mode_t mode) {
  if (S_ISDIR(mode)) return kErrorIsFolder;
  if (S_ISLNK(mode)) return kErrorIsLink;
  return kErrorNotRegular;
}

void CloseKeepingErrno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

}  // namespace

int OpenRegularFile(const char* path, LinkRule links) {
  const int probe = open(path, O_PATH | O_CLOEXEC | (links == LinkRule::Refuse ? O_NOFOLLOW : 0));
  if (probe < 0) return -1;
  struct stat seen;
  if (fstat(probe, &seen) != 0) {
    CloseKeepingErrno(probe);
    return -1;
  }
  if (!S_ISREG(seen.st_mode)) {
    close(probe);
    errno = WhyNotRead(seen.st_mode);
    return -1;
  }
  // The file that was looked at, opened again through its descriptor. Non-blocking and without a
  // controlling terminal all the same, should anything but that file ever be reached.
  constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const std::string self = "/proc/self/fd/" + std::to_string(probe);
  int fd = open(self.c_str(), kReadFlags);
  if (fd < 0 && errno == ENOENT && access("/proc/self/fd", F_OK) != 0) {
    // No /proc (a bare chroot): by name, but never through a link, and its identity is compared
    // below. A link is then refused rather than followed to whatever it points at by then.
    fd = open(path, kReadFlags | O_NOFOLLOW);
  }
  CloseKeepingErrno(probe);
  if (fd < 0) return -1;
  struct stat now;
  if (fstat(fd, &now) != 0) {
    CloseKeepingErrno(fd);
    return -1;
  }
  if (!S_ISREG(now.st_mode) || now.st_dev != seen.st_dev || now.st_ino != seen.st_ino) {
    close(fd);
    errno = S_ISREG(now.st_mode) ? ESTALE : WhyNotRead(now.st_mode);
    return -1;
  }
  // A regular file: reads may wait for the disk as usual.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    CloseKeepingErrno(fd);
    return -1;
  }
  return fd;
}

}  // namespace zelvo::fs::posix
