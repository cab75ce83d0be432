#pragma once
// A helper process that races a walk or a rename by swapping names under it. POSIX only.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace zelvo::test {

// A helper process that swaps two names (a real folder and a link to somewhere else) with
// renameat2(RENAME_EXCHANGE) in a tight loop, for at most `rounds` rounds or until stopped. `a`
// may not exist yet (a folder the walk is about to make): the swaps begin once it does. Where the
// link has gone from `b`, it is made again, so that the swaps go on.
class Swapper {
 public:
  Swapper(const std::string& a, const std::string& b, const std::string& linkTarget, long rounds) {
    pid_ = fork();
    if (pid_ != 0) return;
    for (long i = 0; i < rounds; ++i) {
      if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
        struct stat st;
        if (lstat(b.c_str(), &st) != 0) symlink(linkTarget.c_str(), b.c_str());
      }
    }
    _exit(0);
  }
  ~Swapper() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace zelvo::test
