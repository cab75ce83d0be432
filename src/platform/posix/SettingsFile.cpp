#include "platform/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ReadUpTo.h"

namespace zelvo::fs {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

SettingsRead Failure() {
  return errno == ENOENT || errno == ENOTDIR ? SettingsRead::Missing : SettingsRead::Failed;
}

}  // namespace

SettingsRead ReadSettingsFile(const std::string& path, std::size_t limit, std::string& text) {
  text.clear();
  // A path handle opens nothing: a device or FIFO of that name (or behind a link) sees no open.
  const Fd where(open(path.c_str(), O_PATH | O_CLOEXEC));
  if (where.Get() < 0) return Failure();
  struct stat seen;
  if (fstat(where.Get(), &seen) != 0) return SettingsRead::Failed;
  if (!S_ISREG(seen.st_mode)) return SettingsRead::NotRegular;
  // Opened again through the handle, so that what is read is the file just examined; where
  // /proc is missing, the name is opened without following a link and without waiting.
  int fd = open(("/proc/self/fd/" + std::to_string(where.Get())).c_str(),
                O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT)
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  const Fd file(fd);
  if (file.Get() < 0) return errno == ELOOP ? SettingsRead::NotRegular : Failure();
  struct stat opened;
  if (fstat(file.Get(), &opened) != 0) return SettingsRead::Failed;
  if (!S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino)
    return SettingsRead::NotRegular;
  // Files of /proc tell no size: read in pieces up to the bound.
  std::string got;
  std::size_t at = 0;
  for (;;) {
    got.resize(at + 65536);
    const long long n = detail::ReadUpTo(
        [&](char* p, std::size_t count) -> long long {
          for (;;) {
            const ssize_t r = read(file.Get(), p, count);
            if (r >= 0 || errno != EINTR) return r;
          }
        },
        got.data() + at, 65536);
    if (n < 0) return SettingsRead::Failed;
    at += static_cast<std::size_t>(n);
    if (at > limit) return SettingsRead::TooLarge;
    if (n < 65536) break;
  }
  got.resize(at);
  text = std::move(got);
  return SettingsRead::Read;
}

}  // namespace zelvo::fs
