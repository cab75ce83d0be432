#include "cli/Progress.h"

#include <ostream>

namespace zelvo::cli {

void Progress::MaybeDraw() {
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  drawn_ = true;
  std::string folder = folder_;
  constexpr std::size_t kMaxShown = 60;
  if (folder.size() > kMaxShown) folder = "..." + folder.substr(folder.size() - kMaxShown);
  io_.err << "\r\x1b[K" << entries_ << " entries  " << folder << std::flush;
}

void Progress::Finish() {
  if (drawn_) io_.err << "\r\x1b[K" << std::flush;
  drawn_ = false;
}

}  // namespace zelvo::cli
