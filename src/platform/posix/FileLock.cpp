#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvo {

bool FileLockedByOther(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = false;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // Would a lock of the whole file be refused? An open file description's lock conflicts with
    // every other one, the classic locks of this process included.
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_GETLK, &probe) == 0) {
      held = probe.l_type != F_UNLCK;
    } else {
      probe = {};
      probe.l_type = F_WRLCK;
      probe.l_whence = SEEK_SET;
      held = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    }
  }
  close(fd);
  return held;
}

}  // namespace zelvo
