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

namespace {
// The console's output code page before Utf8Output changed it; 0 while nothing is to be put back.
std::atomic<UINT> savedCodePage{0};

void PutBackCodePage() {
  const UINT before = savedCodePage.exchange(0);
  if (before != 0) SetConsoleOutputCP(before);
}

// Called for a console event that no handler registered later took (CatchInterrupt's takes
// Ctrl+C while a walk runs): the program is about to end without unwinding, so the code page goes
// back now; FALSE lets the system's own handling (ending the program) go on.
BOOL WINAPI PutBackOnEnd(DWORD) {
  PutBackCodePage();
  return FALSE;
}
}  // namespace

Utf8Output::Utf8Output() {
  const UINT before = GetConsoleOutputCP();  // 0 without a console
  if (before == 0 || before == CP_UTF8) return;
  SetConsoleCtrlHandler(PutBackOnEnd, TRUE);
  savedCodePage = before;
  if (!SetConsoleOutputCP(CP_UTF8)) savedCodePage = 0;
}

Utf8Output::~Utf8Output() {
  PutBackCodePage();
  SetConsoleCtrlHandler(PutBackOnEnd, FALSE);
}

}  // namespace zelvo::console
