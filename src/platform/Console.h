#pragma once

// What a command-line program needs of its console: whether a stream is a terminal, and Ctrl+C
// turned into a flag that long walks poll, so that they stop cleanly with what they found.
namespace zelvo::console {

// True when standard output (1) or standard error (2) is a terminal.
bool IsTerminal(int stream);

// From now on Ctrl+C (SIGINT; the console's Ctrl+C and Ctrl+Break events on Windows) sets the
// interrupt flag instead of ending the process.
void CatchInterrupt();

// True once Ctrl+C has been pressed after CatchInterrupt() or CatchStopSignals().
bool Interrupted();

// From now on SIGINT and SIGTERM (Ctrl+C and Ctrl+Break on Windows) set the stop flag instead of
// ending the process, so that a copy or delete can stop cleanly between two steps. The handler
// only stores the signal's number in a volatile sig_atomic_t, all that a handler may safely do.
void CatchStopSignals();

// The number of the signal that asked to stop (SIGINT 2, SIGTERM 15; 2 for Ctrl+C and Ctrl+Break
// on Windows), 0 while none came. Safe to call from any thread.
int StopSignal();

// While it lives, the console shows UTF-8 output correctly: on Windows the console's output code
// page is UTF-8, and the one it had before is put back when it ends, also when Ctrl+C, Ctrl+Break
// or closing the console ends the program first (the console outlives the program, and the
// prompt's own programs read the code page). Nothing elsewhere. One at a time.
class Utf8Output {
 public:
  Utf8Output();
  ~Utf8Output();
  Utf8Output(const Utf8Output&) = delete;
  Utf8Output& operator=(const Utf8Output&) = delete;
};

}  // namespace zelvo::console
