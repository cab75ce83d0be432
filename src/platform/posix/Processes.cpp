/*
 * Lists the current user's processes from /proc: each numeric entry whose owner is the real user
 * ID and whose exe link can be read becomes one ProcessInfo. ProcessAlive combines kill(pid, 0)
 * with the state letter in /proc/<pid>/stat, so a zombie counts as gone. FileHeldOpen answers
 * false for any path.
 */
#include "platform/Processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace zelvo {
namespace {

// The target of the link /proc/<pid>/exe, without the " (deleted)" that marks a replaced file.
std::string ExecutableOf(int procFd, const char* pid) {
  const std::string link = std::string(pid) + "/exe";
  std::string buf(4096, '\0');
  const ssize_t n = readlinkat(procFd, link.c_str(), buf.data(), buf.size() - 1);
  // No readable link (a process already gone, or one with no executable) gives "", and
  // UserProcesses then skips it.
  if (n <= 0) return {};
  buf.resize(static_cast<std::size_t>(n));
  constexpr char kDeleted[] = " (deleted)";
  // "/usr/bin/foo (deleted)" becomes "/usr/bin/foo"; a target that is only " (deleted)" is kept as
  // it is.
  if (buf.size() > sizeof kDeleted - 1 && buf.ends_with(kDeleted))
    buf.resize(buf.size() - (sizeof kDeleted - 1));
  return buf;
}

// "123" passes; "", "self" and "12a" do not.
bool AllDigits(const char* s) {
  if (!*s) return false;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

}  // namespace

std::vector<ProcessInfo> UserProcesses() {
  std::vector<ProcessInfo> found;
  const int procFd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (procFd < 0) return found;
  // fdopendir takes over its descriptor and closedir closes it, so the copy is listed while procFd
  // stays open for fstatat and readlinkat.
  const int listFd = dup(procFd);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(listFd >= 0 ? fdopendir(listFd) : nullptr, closedir);
  if (!dir) {
    if (listFd >= 0) close(listFd);
    close(procFd);
    return found;
  }
  const uid_t me = getuid();
  while (const dirent* entry = readdir(dir.get())) {
    if (!AllDigits(entry->d_name)) continue;
    struct stat st {};
    // Ownership is judged by the owner of the /proc/<pid> folder, compared with the real user ID.
    if (fstatat(procFd, entry->d_name, &st, 0) != 0 || st.st_uid != me) continue;
    std::string exe = ExecutableOf(procFd, entry->d_name);
    if (exe.empty()) continue;
    found.push_back({std::strtoull(entry->d_name, nullptr, 10), std::move(exe)});
  }
  close(procFd);
  return found;
}

bool ProcessAlive(uint64_t pid) {
  // pid 0 would make kill() address the process group, and values above INT32_MAX do not fit in
  // pid_t.
  if (pid == 0 || pid > static_cast<uint64_t>(INT32_MAX)) return false;
  // A zombie still answers kill(); it no longer runs, so it does not count.
  const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
  // EPERM means the process exists but belongs to someone else, so it still counts as present.
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  const int fd = open(stat.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;  // no /proc: kill() said it exists
  char buf[512];
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return true;
  buf[n] = '\0';
  // "<pid> (<name>) <state> ...": the state follows the last ')'.
  const char* close = nullptr;
  // The last ')' is used because the name may itself contain ')': "7 (a) b) S ..." gives state S.
  for (const char* p = buf; *p; ++p)
    if (*p == ')') close = p;
  // Z (zombie) and X (dead) count as not alive; any other state, or a line that cannot be parsed,
  // counts as alive.
  return !(close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X'));
}

bool FileHeldOpen(const std::string& path) {
  (void)path;
  return false;
}

}  // namespace zelvo
