#pragma once

// What a command-line program needs of its console: whether a stream is a terminal, and Ctrl+C
// turned into a flag that long walks poll, so that they stop cleanly with what they found.
namespace zelvo::console {

// True when standard output (1) or standard error (2) is a terminal.
bool IsTerminal(int stream);

// From now on Ctrl+C (SIGINT; the console's Ctrl+C and Ctrl+Break events on Windows) sets the
// interrupt flag instead of ending the process.
void CatchInterrupt();

// True once Ctrl+C has been pressed after CatchInterrupt().
bool Interrupted();

// Makes the console show UTF-8 output correctly (Windows); nothing elsewhere.
void UseUtf8Output();

}  // namespace zelvo::console
