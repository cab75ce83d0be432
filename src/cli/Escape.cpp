/*
 * Turns text bound for a terminal into printable form. EscapeControls walks the text one byte or
 * one UTF-8 sequence at a time, and ShownOut and ShownErr apply it only where the Io marks that
 * stream as a terminal.
 */
#include "cli/Escape.h"

#include <cstdint>
#include <cstdio>

#include "cli/Json.h"

namespace zelvo::cli {
namespace {

void AppendHex(std::string& out, const char* prefix, unsigned value) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "%s%02x", prefix, value);
  out += buf;
}

}  // namespace

std::string EscapeControls(std::string_view text, bool keepLineBreaks) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text[0]);
    if (c >= 0x80) {
      const std::size_t len = Utf8SequenceLength(text);
      // A length of 0 means the byte cannot start a valid sequence, so only that one byte is
      // escaped and the scan goes on after it.
      if (len == 0) {
        AppendHex(out, "\\x", c);
        text.remove_prefix(1);
        continue;
      }
      const auto c1 = static_cast<unsigned char>(text[1]);
      if (c == 0xC2 && c1 < 0xA0)
        AppendHex(out, "\\u00", c1);  // U+0080..U+009F, CSI among them
      else
        out.append(text.substr(0, len));
      text.remove_prefix(len);
      continue;
    }
    // Line breaks are tested before ShortEscape, so keepLineBreaks takes precedence over the "\n"
    // and "\r" escapes.
    if ((c == '\n' || c == '\r') && keepLineBreaks) {
      out.push_back(static_cast<char>(c));
    } else if (const char* escape = ShortEscape(static_cast<char>(c))) {
      out += escape;
    } else if (c < 0x20 || c == 0x7F) {
      AppendHex(out, "\\x", c);
    } else {
      out.push_back(static_cast<char>(c));
    }
    text.remove_prefix(1);
  }
  return out;
}

std::string ShownOut(const Io& io, std::string_view text) {
  return io.outTerminal ? EscapeControls(text) : std::string(text);
}

std::string ShownErr(const Io& io, std::string_view text) {
  return io.errTerminal ? EscapeControls(text) : std::string(text);
}

}  // namespace zelvo::cli
