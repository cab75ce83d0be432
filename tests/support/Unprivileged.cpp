/*
 * Runs a test body in a forked child process and passes the string the body returns back to the
 * parent through a pipe. A setup step runs in the child first: RunUnprivileged drops to the user
 * nobody, and RunWithFileLimit lowers the limit on open files.
 */
#ifndef _WIN32
#include "support/Unprivileged.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelvo::test {

std::string RunInChild(const std::function<bool()>& prepare, const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // _exit leaves the child without running the inherited atexit handlers or flushing the
    // parent's stdio buffers. Exit codes 3 and 4 are both reported as "child failed".
    if (!prepare()) _exit(3);
    const std::string out = body();
    if (write(fds[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) _exit(4);
    _exit(0);
  }
  // The parent closes its write end so that read sees end of file once the child exits.
  close(fds[1]);
  std::string text;
  char buf[4096];
  // The parent reads everything before calling waitpid, so a large output cannot leave the child
  // blocked on a full pipe.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return text;
}

std::string RunUnprivileged(const std::function<std::string()>& body) {
  constexpr uid_t kNobody = 65534;
  // The group is dropped before the user, because after setuid the process can no longer change
  // its group. A process that is not root has nothing to drop.
  return RunInChild([] { return geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0); }, body);
}

std::string RunWithFileLimit(unsigned maxOpenFiles, const std::function<std::string()>& body) {
  return RunInChild(
      [maxOpenFiles] {
        // Setting both the soft and the hard limit keeps the body from raising the limit again.
        const struct rlimit limit = {maxOpenFiles, maxOpenFiles};
        return setrlimit(RLIMIT_NOFILE, &limit) == 0;
      },
      body);
}

}  // namespace zelvo::test
#endif
