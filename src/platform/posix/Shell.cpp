#include "platform/Shell.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace zelvo {
namespace {

// Hands the target to xdg-open in a grandchild of its own session, so that the window never
// waits for it and no child is left behind as a zombie. The child in between ends at once; it
// is the only process waited for.
class PosixShell : public Shell {
 public:
  void Open(const std::string& target) override {
    // Everything the children use is prepared before fork: after it only plain system calls.
    // A text that starts with "-" would read as an option; "./" keeps it a name.
    const std::string arg = (!target.empty() && target[0] == '-') ? "./" + target : target;
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(arg.c_str()), nullptr};
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
      setsid();
      const pid_t grandchild = fork();
      if (grandchild != 0) _exit(0);
      const int devnull = open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        if (devnull > 2) close(devnull);
      }
      execvp(program, argv);
      _exit(127);
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
};

}  // namespace

std::unique_ptr<Shell> CreateSystemShell() {
  return std::make_unique<PosixShell>();
}

}  // namespace zelvo
