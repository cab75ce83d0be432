// Reading a file's head together with its identity, and renaming that file later only while it
// is still the same plain file in the same folder.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Fs.h"
#include "platform/ReadUpTo.h"
#include "platform/posix/RegularFile.h"

namespace zelvo::fs {
namespace {

FileId IdOfStat(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// A plain name of one entry: not empty, no separator, not "." or "..".
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

enum class Entry { Same, Other, Missing };

// What the entry `name` of the folder `dir` is now, never following a link.
Entry Examine(int dir, const std::string& name, const FileId& fileId) {
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Entry::Missing;
  return S_ISREG(st.st_mode) && IdOfStat(st) == fileId ? Entry::Same : Entry::Other;
}

}  // namespace

long long ReadHeadAndFacts(const std::string& path, void* buffer, std::size_t n, int& error, HeadFacts& facts,
                           bool followLinks) {
  // Only a regular file is opened for reading: a FIFO with no writer would hold up the caller,
  // and opening a device may have effects of its own.
  const UniqueFd fd(
      posix::OpenRegularFile(path.c_str(), followLinks ? posix::LinkRule::Follow : posix::LinkRule::Refuse));
  struct stat st;
  if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0) {
    error = errno;
    return -1;
  }
  facts.id = IdOfStat(st);
  facts.size = static_cast<uint64_t>(st.st_size);
  facts.mtime = st.st_mtim.tv_sec;
  const long long got = detail::ReadUpTo(
      [&fd](char* p, std::size_t count) {
        ssize_t r;
        do r = read(fd.Get(), p, count);
        while (r < 0 && errno == EINTR);
        return static_cast<long long>(r);
      },
      buffer, n);
  error = got < 0 ? errno : 0;
  return got;
}

CheckedRename RenameExaminedFile(const std::string& folder, const FileId& folderId, const std::string& name,
                                 const FileId& fileId, const std::string& newName) {
  if (!IsPlainName(name) || !IsPlainName(newName)) {
    errno = EINVAL;
    return CheckedRename::Failed;
  }
  const UniqueFd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.Get() < 0)
    return errno == ELOOP || errno == ENOTDIR ? CheckedRename::NotTheSame : CheckedRename::Failed;
  struct stat st;
  if (fstat(dir.Get(), &st) != 0) return CheckedRename::Failed;
  if (IdOfStat(st) != folderId) return CheckedRename::NotTheSame;
  switch (Examine(dir.Get(), name, fileId)) {
    case Entry::Missing:
      return CheckedRename::Failed;  // errno from fstatat: gone, or no longer reachable
    case Entry::Other:
      return CheckedRename::NotTheSame;
    case Entry::Same:
      break;
  }
  // Never replacing. A file system that cannot rename without replacing is refused rather than
  // worked around with link and unlink, whose unlink could remove an entry swapped in meanwhile.
  if (renameat2(dir.Get(), name.c_str(), dir.Get(), newName.c_str(), RENAME_NOREPLACE) != 0)
    return errno == EEXIST ? CheckedRename::TargetTaken : CheckedRename::Failed;
  if (Examine(dir.Get(), newName, fileId) == Entry::Same) return CheckedRename::Renamed;
  // Another entry was swapped in between the check and the rename: it goes back to its name.
  renameat2(dir.Get(), newName.c_str(), dir.Get(), name.c_str(), RENAME_NOREPLACE);
  return CheckedRename::NotTheSame;
}

}  // namespace zelvo::fs
