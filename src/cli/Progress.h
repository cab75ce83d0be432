#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/Cli.h"

namespace zelvo::cli {

// The progress line of a long walk on standard error: entries seen so far and the folder being
// walked, and wiped when the walk ends (or before a message, with Finish). It is written at most
// once per kRedrawEvery, however often it is wiped in between: each write to a console window is
// slow (the Windows one most of all), and a walk passes thousands of folders a second. Draws
// nothing when standard error is not a terminal.
class Progress {
 public:
  static constexpr std::chrono::milliseconds kRedrawEvery{250};

  explicit Progress(Io& io) : io_(io) {}
  ~Progress() { Finish(); }

  void Entry() {
    ++entries_;
    if (io_.progress && (entries_ & 0xFF) == 0) MaybeDraw();
  }
  void Folder(const std::string& folder) {
    folder_ = folder;
    if (io_.progress) MaybeDraw();
  }
  void Finish();

 private:
  void MaybeDraw();

  Io& io_;
  uint64_t entries_ = 0;
  std::string folder_;
  bool drawn_ = false;                                         // the line is on the terminal now
  std::size_t width_ = 0;                                      // its columns
  std::optional<std::chrono::steady_clock::time_point> last_;  // when it was last written
};

}  // namespace zelvo::cli
