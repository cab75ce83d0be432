#include "platform/Console.h"

#include <signal.h>
#include <unistd.h>

namespace zelvo::console {
namespace {
volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
  interrupted = 1;
}
}  // namespace

bool IsTerminal(int stream) {
  return isatty(stream) == 1;
}

void CatchInterrupt() {
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
}

bool Interrupted() {
  return interrupted != 0;
}

void UseUtf8Output() {}

}  // namespace zelvo::console
