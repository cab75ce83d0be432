#include "platform/PlaceWay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/SettingsFile.h"
#include "platform/posix/MountTable.h"

namespace zelvo::fs {
namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(-1); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Opens the folder `path` as a path handle, part by part relative to the last, so that a path of
// any length works; links on the way are followed, as a plain lookup would.
int OpenFolder(const std::string& path) {
  Fd at(open(path.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::size_t from = 0;
  while (at.Get() >= 0 && from < path.size()) {
    std::size_t to = path.find('/', from);
    if (to == std::string::npos) to = path.size();
    if (to > from)
      at.Reset(openat(at.Get(), path.substr(from, to - from).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    from = to + 1;
  }
  return at.Release();
}

// The mount table by mount number.
std::map<uint64_t, posix::Mount> ReadMounts() {
  std::map<uint64_t, posix::Mount> mounts;
  std::string text;
  if (ReadSettingsFile("/proc/self/mountinfo", kSettingsFileLimit, text) != SettingsRead::Read) return mounts;
  for (posix::Mount& m : posix::ParseMountInfo(text)) mounts[m.id] = std::move(m);
  return mounts;
}

// The same folder as the top of mount `shown`, reached from a mount of the whole of its file
// system (or of a folder above it), when there is one; -1 when none is reachable.
int WholeView(const posix::Mount& shown, const FileId& id, const std::map<uint64_t, posix::Mount>& mounts) {
  for (const auto& [other, m] : mounts) {
    if (m.device != shown.device || m.root.size() >= shown.root.size()) continue;
    const bool above = m.root == "/" || (shown.root.starts_with(m.root) && shown.root[m.root.size()] == '/');
    if (!above) continue;
    const std::string rest = m.root == "/" ? shown.root : shown.root.substr(m.root.size());
    const int fd = OpenFolder(m.mountPoint + rest);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_dev) == id.volume &&
        static_cast<uint64_t>(st.st_ino) == id.index)
      return fd;
    if (fd >= 0) close(fd);
  }
  return -1;
}

// Adds the folder held by `fd` and every folder above it.
bool Climb(int fdIn, std::vector<PlaceStep>& steps) {
  Fd fd(fdIn);
  std::map<uint64_t, posix::Mount> mounts;
  bool mountsRead = false;
  int rebased = 0;
  for (;;) {
    struct statx sx;
    if (statx(fd.Get(), "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &sx) != 0) return false;
    PlaceStep step;
    step.id = {static_cast<uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)), sx.stx_ino};
    step.mountTop =
        (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    steps.push_back(step);
    if (step.mountTop && (sx.stx_mask & STATX_MNT_ID) && rebased < 64) {
      if (!mountsRead) mounts = ReadMounts(), mountsRead = true;
      const auto m = mounts.find(sx.stx_mnt_id);
      if (m != mounts.end() && m->second.root != "/") {
        // A bind mount of a folder from inside a file system: go on from where that folder is
        // seen in the whole of it.
        if (const int whole = WholeView(m->second, step.id, mounts); whole >= 0) {
          fd.Reset(whole);
          ++rebased;
        }
      }
    }
    const int up = openat(fd.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (up < 0) return false;
    struct stat st;
    if (fstat(up, &st) != 0) {
      close(up);
      return false;
    }
    const FileId upId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    fd.Reset(up);
    if (upId == step.id) return true;  // the root is its own folder
  }
}

}  // namespace

bool FindPlaceWay(const std::string& path, PlaceWay& out, bool followFinalLink) {
  out = {};
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  std::string holder = ".";
  std::string name = p;
  if (p == "/") {
    holder = "/";
    name = ".";
  } else if (const std::size_t cut = p.rfind('/'); cut != std::string::npos) {
    holder = cut == 0 ? "/" : p.substr(0, cut);
    name = p.substr(cut + 1);
  }
  Fd folder(OpenFolder(holder));
  if (folder.Get() < 0) return false;
  struct stat st;
  if (fstatat(folder.Get(), name.c_str(), &st, followFinalLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    const int self = openat(folder.Get(), name.c_str(),
                            O_PATH | O_DIRECTORY | (followFinalLink ? 0 : O_NOFOLLOW) | O_CLOEXEC);
    struct stat opened;
    if (self < 0 || fstat(self, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
      if (self >= 0) close(self);
      errno = ESTALE;  // replaced meanwhile
      return false;
    }
    out.kind = PlaceKind::Folder;
    return Climb(self, out.steps);
  }
  out.kind = S_ISLNK(st.st_mode) ? PlaceKind::Link : S_ISREG(st.st_mode) ? PlaceKind::File : PlaceKind::Other;
  out.steps.push_back({{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}, false});
  const int up = dup(folder.Get());
  return up >= 0 && Climb(up, out.steps);
}

}  // namespace zelvo::fs
