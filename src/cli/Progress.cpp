#include "cli/Progress.h"

#include <ostream>

#include "cli/Escape.h"
#include "cli/Table.h"

namespace zelvo::cli {
namespace {

// The last `count` bytes of `text`, moved forward to the start of a character so that no UTF-8
// sequence is cut in half.
std::string Tail(const std::string& text, std::size_t count) {
  std::size_t from = text.size() - count;
  while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
  return text.substr(from);
}

}  // namespace

void Progress::MaybeDraw() {
  const auto now = std::chrono::steady_clock::now();
  if (last_ && now - *last_ < kRedrawEvery) return;
  last_ = now;
  drawn_ = true;
  // Drawn only on a terminal: a folder's name never sends it a control character.
  std::string folder = EscapeControls(folder_);
  constexpr std::size_t kMaxShown = 60;
  if (folder.size() > kMaxShown) folder = "..." + Tail(folder, kMaxShown);
  std::string line = std::to_string(entries_) + " entries  " + folder;
  // Blanks over what is left of a longer line before, instead of a terminal escape: a console
  // that does not understand escapes (the classic Windows one) would show it as text.
  const std::size_t width = DisplayWidth(line);
  if (width < width_) line.append(width_ - width, ' ');
  width_ = width;
  io_.err << '\r' << line << std::flush;
}

void Progress::Finish() {
  if (drawn_) io_.err << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  drawn_ = false;
  width_ = 0;
}

}  // namespace zelvo::cli
