// The freedesktop.org trash layout: an entry goes into the home trash ($XDG_DATA_HOME/Trash) when
// it lies on the same mount, otherwise into the trash at the top folder of its own mount
// (.Trash/$uid under a sticky .Trash, else .Trash-$uid). Its info file (info/NAME.trashinfo:
// the original path and the deletion date) is made first, with O_EXCL, so that it claims the
// name; then the entry is renamed into files/NAME relative to the folders held open, never
// replacing anything and never copied across file systems.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/Fs.h"
#include "platform/Trash.h"

namespace zelvo::fs {
namespace {

constexpr char kInfoSuffix[] = ".trashinfo";
constexpr unsigned kMaxNameAttempts = 10000;

// A descriptor closed when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int Get() const { return fd_; }
  bool Ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Where a descriptor's file lies: the mount's own number where the kernel tells it (renames
// never cross a mount, a bind mount of the same device included), else the device.
struct Place {
  uint64_t mount = 0;
  bool byMountId = false;
  uint64_t device = 0;
  uint64_t inode = 0;
};

bool PlaceOf(int dir, const char* name, int flags, Place& out) {
  struct statx stx;
  if (statx(dir, name, flags | AT_STATX_SYNC_AS_STAT, STATX_MNT_ID | STATX_INO, &stx) != 0) return false;
  out.byMountId = (stx.stx_mask & STATX_MNT_ID) != 0;
  out.mount = stx.stx_mnt_id;
  out.device = uint64_t{stx.stx_dev_major} << 32 | stx.stx_dev_minor;
  out.inode = stx.stx_ino;
  return true;
}

bool PlaceOf(int fd, Place& out) {
  return PlaceOf(fd, "", AT_EMPTY_PATH, out);
}

bool SameMount(const Place& a, const Place& b) {
  if (a.byMountId && b.byMountId) return a.mount == b.mount;
  return a.device == b.device;
}

// The path the kernel gives for an open folder (every link resolved); "" when it cannot tell.
std::string PathOf(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string buffer(PATH_MAX, '\0');
  for (;;) {
    const ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  // A folder removed meanwhile, or one outside this process's root, has no usable path.
  if (buffer.empty() || buffer[0] != '/' || buffer.ends_with(" (deleted)")) return {};
  return buffer;
}

std::string JoinUnder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Every byte outside the unreserved characters of a URI, and "/", as %XX: spaces, "%", line
// breaks and names that are not UTF-8 all survive the round trip.
std::string PercentEncoded(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (const unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string DeletionDate() {
  const std::time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// The name an entry takes in the trash on attempt `attempt` (0, 1, ...): NAME, NAME.2, NAME.3,
// ..., shortened where NAME.trashinfo would be longer than a file name may be (never inside a
// UTF-8 sequence).
std::string TrashName(const std::string& name, unsigned attempt) {
  const std::string suffix = attempt == 0 ? std::string() : "." + std::to_string(attempt + 1);
  const std::size_t room = NAME_MAX - (sizeof kInfoSuffix - 1) - suffix.size();
  std::string base = name;
  if (base.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    base.resize(cut);
  }
  return base + suffix;
}

// Opens the folder `name` of `dir`, making it (mode 0700) when missing. Never follows a link.
Fd OpenOrMakeFolder(int dir, const char* name) {
  Fd fd(openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.Ok() || errno != ENOENT) return fd;
  if (mkdirat(dir, name, 0700) != 0 && errno != EEXIST) return fd;
  return Fd(openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Makes every missing folder of the absolute path `path` (mode 0700) and opens the last one,
// following links on the way as the user's own settings may.
Fd OpenOrMakePath(const std::string& path) {
  Fd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Ok() || errno != ENOENT) return fd;
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return fd;
  if (!OpenOrMakePath(path.substr(0, slash)).Ok()) return fd;
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return fd;
  return Fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// A trash that may take the entry: the folder itself and its files/ and info/ folders, held open.
struct TrashFolders {
  Fd files;
  Fd info;
  std::string path;  // the trash folder, for reports
  // The folder the info file's Path is relative to: "" for the home trash (absolute paths).
  std::string top;
};

struct Refusal {
  int error = 0;
  std::string detail;
};

bool OpenFilesAndInfo(int trash, TrashFolders& out, Refusal& why) {
  out.files = OpenOrMakeFolder(trash, "files");
  if (!out.files.Ok()) {
    why = {errno, "cannot open or make '" + JoinUnder(out.path, "files") + "': " + ErrorText(errno)};
    return false;
  }
  out.info = OpenOrMakeFolder(trash, "info");
  if (!out.info.Ok()) {
    why = {errno, "cannot open or make '" + JoinUnder(out.path, "info") + "': " + ErrorText(errno)};
    return false;
  }
  return true;
}

// The home trash, when it lies on the entry's mount.
bool HomeTrash(const Place& entry, TrashFolders& out, Refusal& why) {
  std::string dataHome;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    dataHome = xdg;
  } else {
    const std::string home = HomeFolder();
    if (home.empty() || home[0] != '/') return false;
    dataHome = JoinUnder(home, ".local/share");
  }
  while (dataHome.size() > 1 && dataHome.back() == '/') dataHome.pop_back();
  const Fd data = OpenOrMakePath(dataHome);
  Place place;
  if (!data.Ok() || !PlaceOf(data.Get(), place) || !SameMount(place, entry)) return false;
  out.path = JoinUnder(dataHome, "Trash");
  const Fd trash = OpenOrMakeFolder(data.Get(), "Trash");
  if (!trash.Ok()) {
    why = {errno, "cannot open or make the home trash '" + out.path + "': " + ErrorText(errno)};
    return false;
  }
  if (!OpenFilesAndInfo(trash.Get(), out, why)) return false;
  return PlaceOf(out.files.Get(), place) && SameMount(place, entry);
}

// The top folder of the mount that holds the open folder `dir`: walked up by "..", relative to
// each folder held, until the next step would leave the mount (or reach the root).
Fd TopOfMount(int dir, const Place& entry) {
  Fd current(fcntl(dir, F_DUPFD_CLOEXEC, 0));
  if (!current.Ok()) return current;
  for (;;) {
    Fd up(openat(current.Get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Place here;
    Place above;
    if (!up.Ok() || !PlaceOf(current.Get(), here) || !PlaceOf(up.Get(), above)) return Fd();
    if (!SameMount(above, entry) || (above.device == here.device && above.inode == here.inode))
      return current;
    current = std::move(up);
  }
}

// The trash at the top folder of the entry's mount: .Trash/$uid where .Trash is a real sticky
// folder (not a link), else .Trash-$uid, made 0700 when missing and refused when it is a link or
// belongs to someone else.
bool TopFolderTrash(int dir, const Place& entry, TrashFolders& out, Refusal& why) {
  const Fd top = TopOfMount(dir, entry);
  if (!top.Ok()) {
    why = {errno, "cannot find the top folder of its file system"};
    return false;
  }
  out.top = PathOf(top.Get());
  if (out.top.empty()) {
    why = {0, "cannot tell the path of the top folder of its file system"};
    return false;
  }
  const uid_t uid = geteuid();
  const std::string uidText = std::to_string(uid);
  Place place;
  // The shared .Trash: only a real folder with the sticky bit, so that no one else can take
  // away or replace what is in it.
  if (Fd shared(openat(top.Get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)); shared.Ok()) {
    struct stat st;
    if (fstat(shared.Get(), &st) == 0 && (st.st_mode & S_ISVTX)) {
      Fd own = OpenOrMakeFolder(shared.Get(), uidText.c_str());
      struct stat ownSt;
      if (own.Ok() && fstat(own.Get(), &ownSt) == 0 && ownSt.st_uid == uid && !(ownSt.st_mode & 022)) {
        out.path = JoinUnder(JoinUnder(out.top, ".Trash"), uidText);
        Refusal ignored;
        if (OpenFilesAndInfo(own.Get(), out, ignored) && PlaceOf(out.files.Get(), place) &&
            SameMount(place, entry))
          return true;
      }
    }
  }
  const std::string name = ".Trash-" + uidText;
  out.path = JoinUnder(out.top, name);
  if (mkdirat(top.Get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
    why = {errno, "no trash on its file system: cannot make '" + out.path + "': " + ErrorText(errno)};
    return false;
  }
  const Fd own(openat(top.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!own.Ok()) {
    const int error = errno;
    why = {error, error == ELOOP || error == ENOTDIR
                      ? "no trash on its file system: '" + out.path +
                            "' is not a folder of its own (a link or a file)"
                      : "no trash on its file system: cannot open '" + out.path + "': " + ErrorText(error)};
    return false;
  }
  struct stat st;
  if (fstat(own.Get(), &st) != 0 || st.st_uid != uid || (st.st_mode & 022)) {
    why = {0, "no trash on its file system: '" + out.path +
                  "' belongs to another user or others may write in it"};
    return false;
  }
  if (!OpenFilesAndInfo(own.Get(), out, why)) return false;
  if (!PlaceOf(out.files.Get(), place) || !SameMount(place, entry)) {
    why = {0, "no trash on its file system: '" + out.path + "' lies on another file system"};
    return false;
  }
  return true;
}

bool WriteAllTo(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool SameEntry(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

TrashReport Outcome(TrashOutcome outcome, int error, std::string detail) {
  TrashReport r;
  r.outcome = outcome;
  r.error = error;
  r.detail = std::move(detail);
  return r;
}

}  // namespace

TrashReport MoveToTrash(const std::string& path) {
  std::string whole = path;
  while (whole.size() > 1 && whole.back() == '/') whole.pop_back();
  const std::size_t slash = whole.find_last_of('/');
  if (whole.empty() || whole[0] != '/' || slash == std::string::npos)
    return Outcome(TrashOutcome::Failed, EINVAL, "not an absolute path");
  const std::string name = whole.substr(slash + 1);
  const std::string folder = slash == 0 ? std::string("/") : whole.substr(0, slash);
  if (name.empty() || name == "." || name == "..")
    return Outcome(TrashOutcome::Failed, EINVAL, "names no entry of a folder");

  // The folder that holds the entry, held open from here on (links on the way to it followed,
  // as the caller named it).
  const Fd parent(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent.Ok()) {
    const int error = errno;
    return Outcome(error == ENOENT ? TrashOutcome::NotFound : TrashOutcome::Failed, error, ErrorText(error));
  }
  struct stat examined;
  if (fstatat(parent.Get(), name.c_str(), &examined, AT_SYMLINK_NOFOLLOW) != 0) {
    const int error = errno;
    return Outcome(error == ENOENT ? TrashOutcome::NotFound : TrashOutcome::Failed, error, ErrorText(error));
  }
  Place entry;
  Place self;
  if (!PlaceOf(parent.Get(), entry) || !PlaceOf(parent.Get(), name.c_str(), AT_SYMLINK_NOFOLLOW, self))
    return Outcome(TrashOutcome::Failed, errno, ErrorText(errno));
  if (!SameMount(self, entry))
    return Outcome(TrashOutcome::NoTrash, EXDEV, "another file system is mounted there");

  TrashFolders trash;
  Refusal why;
  if (!HomeTrash(entry, trash, why)) {
    if (!why.detail.empty()) return Outcome(TrashOutcome::Failed, why.error, why.detail);
    trash = TrashFolders();
    if (!TopFolderTrash(parent.Get(), entry, trash, why))
      return Outcome(TrashOutcome::NoTrash, why.error, why.detail);
  }
  // An entry of the trash itself is not moved into it again.
  struct stat folderSt;
  struct stat filesSt;
  struct stat infoSt;
  if (fstat(parent.Get(), &folderSt) == 0 && fstat(trash.files.Get(), &filesSt) == 0 &&
      fstat(trash.info.Get(), &infoSt) == 0 &&
      ((folderSt.st_dev == filesSt.st_dev && folderSt.st_ino == filesSt.st_ino) ||
       (folderSt.st_dev == infoSt.st_dev && folderSt.st_ino == infoSt.st_ino)))
    return Outcome(TrashOutcome::Failed, 0, "it is in the trash '" + trash.path + "' already");
  // The info file names the entry as it is now: its folder as the kernel sees it (every link
  // resolved), absolute in the home trash and relative to the top folder elsewhere.
  std::string original = PathOf(parent.Get());
  if (original.empty()) return Outcome(TrashOutcome::Failed, 0, "cannot tell the path of '" + folder + "'");
  original = JoinUnder(original, name);
  if (!trash.top.empty()) {
    const std::string top = trash.top == "/" ? std::string("/") : trash.top + "/";
    if (original.compare(0, top.size(), top) == 0) original = original.substr(top.size());
  }
  const std::string info =
      "[Trash Info]\nPath=" + PercentEncoded(original) + "\nDeletionDate=" + DeletionDate() + "\n";

  for (unsigned attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string trashName = TrashName(name, attempt);
    const std::string infoName = trashName + kInfoSuffix;
    // The info file claims the name: made only where nothing of its name exists.
    const Fd infoFile(openat(trash.info.Get(), infoName.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!infoFile.Ok()) {
      if (errno == EEXIST) continue;
      const int error = errno;
      return Outcome(
          TrashOutcome::Failed, error,
          "cannot make '" + JoinUnder(JoinUnder(trash.path, "info"), infoName) + "': " + ErrorText(error));
    }
    const auto dropInfo = [&] { unlinkat(trash.info.Get(), infoName.c_str(), 0); };
    if (!WriteAllTo(infoFile.Get(), info) || fsync(infoFile.Get()) != 0) {
      const int error = errno;
      dropInfo();
      return Outcome(
          TrashOutcome::Failed, error,
          "cannot write '" + JoinUnder(JoinUnder(trash.path, "info"), infoName) + "': " + ErrorText(error));
    }
    // Still the entry that was examined, not something put under its name meanwhile.
    struct stat now;
    if (fstatat(parent.Get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !SameEntry(now, examined)) {
      dropInfo();
      return Outcome(TrashOutcome::Failed, ENOENT, "it changed while it was being moved; nothing was moved");
    }
    if (renameat2(parent.Get(), name.c_str(), trash.files.Get(), trashName.c_str(), RENAME_NOREPLACE) != 0) {
      const int error = errno;
      dropInfo();
      if (error == EEXIST) continue;  // a file without its info file holds the name
      if (error == EXDEV)
        return Outcome(TrashOutcome::NoTrash, error,
                       "the trash '" + trash.path + "' lies on another file system");
      return Outcome(error == ENOENT ? TrashOutcome::NotFound : TrashOutcome::Failed, error,
                     ErrorText(error));
    }
    // What was moved must be what was examined; an entry swapped in between goes back.
    struct stat moved;
    if (fstatat(trash.files.Get(), trashName.c_str(), &moved, AT_SYMLINK_NOFOLLOW) == 0 &&
        !SameEntry(moved, examined)) {
      if (renameat2(trash.files.Get(), trashName.c_str(), parent.Get(), name.c_str(), RENAME_NOREPLACE) ==
          0) {
        dropInfo();
        return Outcome(TrashOutcome::Failed, 0, "it changed while it was being moved; it was put back");
      }
      return Outcome(TrashOutcome::Failed, errno,
                     "it changed while it was being moved; what took its place is in the trash as '" +
                         JoinUnder(JoinUnder(trash.path, "files"), trashName) + "'");
    }
    TrashReport r;
    r.outcome = TrashOutcome::Trashed;
    r.trashFolder = trash.path;
    r.trashedName = trashName;
    return r;
  }
  return Outcome(TrashOutcome::Failed, EEXIST, "every name in the trash '" + trash.path + "' was taken");
}

}  // namespace zelvo::fs
