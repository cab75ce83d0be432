#pragma once

// Entries that a reader must never open — a FIFO, a socket, a character device — made for real
// in a test's folder, and a watch (inotify) that tells whether anything opened them. POSIX only.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace zelvo::test {

inline bool MakeFifo(const std::string& path) {
  return mkfifo(path.c_str(), 0644) == 0;
}

// A listening-free socket bound to `path` (the entry stays after the descriptor is closed).
inline bool MakeSocket(const std::string& path) {
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (s < 0 || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  const bool ok = bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(s);
  return ok;
}

// A character device of the test's own, with the numbers of /dev/null (1, 3) or /dev/zero (1, 5),
// so that opening it can be seen without noise from the rest of the machine. Needs root and a
// file system that allows devices: false otherwise (the caller then uses the machine's own).
inline bool MakeCharDevice(const std::string& path, unsigned minor) {
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) return false;
  // A mount with nodev refuses to open it anyway, which would make the watch below see nothing.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    unlink(path.c_str());
    return false;
  }
  close(fd);
  return true;
}

// Counts the opens and reads of the entries it watches (the entries themselves, not links to
// them: a link is followed when the watch is added). Opening with O_PATH is not an open here.
class OpenWatch {
 public:
  OpenWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~OpenWatch() {
    if (fd_ >= 0) close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  bool Watch(const std::string& path) {
    return fd_ >= 0 && inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS) >= 0;
  }

  // The opens and reads seen since the last call.
  int Events() {
    int n = 0;
    alignas(inotify_event) char buf[4096];
    for (ssize_t r; (r = read(fd_, buf, sizeof buf)) > 0;) {
      for (char* p = buf; p < buf + r;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        ++n;
        p += sizeof *e + e->len;
      }
    }
    return n;
  }

 private:
  int fd_;
};

// Runs `body` in a child process and gives back what it returned, or "hung" when it did not end
// within `seconds` (the child is then killed), or "child failed".
inline std::string RunWithTimeout(int seconds, const std::function<std::string()>& body) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "child failed";
  const pid_t pid = fork();
  if (pid < 0) return "child failed";
  if (pid == 0) {
    close(pipeFds[0]);
    const std::string result = body();
    const ssize_t ignored = write(pipeFds[1], result.data(), result.size());
    (void)ignored;
    _exit(0);
  }
  close(pipeFds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    close(pipeFds[0]);
    return "hung";
  }
  std::string result;
  char buf[4096];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
    result.append(buf, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "child failed";
}

}  // namespace zelvo::test
#endif
