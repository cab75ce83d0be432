/*
 * Console helpers: the signal handlers only set sig_atomic_t flags, which Interrupted and
 * StopSignal read later from normal code.
 */
#include "platform/Console.h"

#include <signal.h>
#include <unistd.h>

namespace zelvo::console {
namespace {
volatile sig_atomic_t interrupted = 0;
volatile sig_atomic_t stopSignal = 0;

void OnInterrupt(int) {
  interrupted = 1;
}

// Keeps the latest signal's number; SIGINT also sets the interrupt flag, so Interrupted() agrees.
void OnStopSignal(int signal) {
  if (signal == SIGINT) interrupted = 1;
  stopSignal = signal;
}

void Catch(int signal, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  // With sa_flags left zero, system calls interrupted by the signal are not restarted.
  sigemptyset(&sa.sa_mask);
  sigaction(signal, &sa, nullptr);
}
}  // namespace

bool IsTerminal(int stream) {
  return isatty(stream) == 1;
}

void CatchInterrupt() {
  Catch(SIGINT, OnInterrupt);
}

bool Interrupted() {
  return interrupted != 0;
}

void CatchStopSignals() {
  Catch(SIGINT, OnStopSignal);
  Catch(SIGTERM, OnStopSignal);
}

int StopSignal() {
  return stopSignal;
}

Utf8Output::Utf8Output() = default;
Utf8Output::~Utf8Output() = default;

}  // namespace zelvo::console
