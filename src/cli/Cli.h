#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// zelvo-cli: every tab's job from a terminal or a script, running the same core code as the
// window.
namespace zelvo::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;

// Where a command writes. `progress` is true when a progress line may be drawn on `err` (a
// terminal); in a pipe there is none. `outTerminal` and `errTerminal` say that the stream is a
// terminal, where names are shown escaped (cli/Escape.h); elsewhere they go out byte for byte.
struct Io {
  std::ostream& out;
  std::ostream& err;
  bool progress = false;
  bool outTerminal = false;
  bool errTerminal = false;
};

// Runs the program with its arguments (without the program name) and returns the exit code.
// Output that could not be written is a failure: the command's code becomes kExitFailed (where
// it was kExitDone) and standard error says why.
int Run(const std::vector<std::string>& args, Io& io);

}  // namespace zelvo::cli
