#include "platform/Console.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace zelvo::console {
namespace {
std::atomic<bool> interrupted{false};

BOOL WINAPI OnControl(DWORD type) {
  if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) {
    interrupted = true;
    return TRUE;
  }
  return FALSE;
}
}  // namespace

bool IsTerminal(int stream) {
  HANDLE h = GetStdHandle(stream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode) != 0;
}

void CatchInterrupt() {
  SetConsoleCtrlHandler(OnControl, TRUE);
}

bool Interrupted() {
  return interrupted.load();
}

void CatchStopSignals() {
  SetConsoleCtrlHandler(OnControl, TRUE);
}

int StopSignal() {
  return interrupted.load() ? 2 : 0;  // SIGINT's number, as the C runtime has it
}

void UseUtf8Output() {
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace zelvo::console
