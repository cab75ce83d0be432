#pragma once

#include <string>
#include <string_view>

#include "cli/Cli.h"

// What zelvo-cli shows of a text on a terminal: never a control character or a byte that a
// terminal could take for one, so that a file name cannot move the cursor, change colours, set
// the window title or hide what is printed after it.
namespace zelvo::cli {

// `text` with its control characters written as C escapes: "\t", "\n", "\r", else "\xHH" (ESC is
// "\x1b", DEL "\x7f"); the C1 controls U+0080..U+009F as "\u0080".."\u009f"; a byte that is not
// part of valid UTF-8 as "\xHH". Everything else, the backslash included (it separates the parts
// of a Windows path), stays as it is. With `keepLineBreaks`, "\n" and "\r" pass unchanged (the
// line structure of the program's own output).
std::string EscapeControls(std::string_view text, bool keepLineBreaks = false);

// `text` as it is written to standard output or standard error: escaped (EscapeControls) where
// that stream is a terminal, byte for byte otherwise.
std::string ShownOut(const Io& io, std::string_view text);
std::string ShownErr(const Io& io, std::string_view text);

}  // namespace zelvo::cli
