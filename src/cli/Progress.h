#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/Cli.h"

namespace zelvo::cli {

// The progress line of a long walk on standard error: entries seen so far and the folder being
// walked, redrawn at most ten times a second, and wiped when the walk ends. Draws nothing when
// standard error is not a terminal.
class Progress {
 public:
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
  bool drawn_ = false;
  std::size_t width_ = 0;  // columns of the line on the terminal now
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace zelvo::cli
