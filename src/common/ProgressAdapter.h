#pragma once

#include "common/Progress.h"
#include "platform/Fs.h"

namespace zelvo {

// Lets the platform's file copy report to a Progress (which may be null) and hear its stop.
class ProgressAdapter final : public fs::ProgressSink {
 public:
  explicit ProgressAdapter(Progress* progress) : progress_(progress) {}
  void Bytes(uint64_t bytes) override {
    if (progress_) progress_->Bytes(bytes);
  }
  bool StopRequested() const override { return progress_ && progress_->StopRequested(); }
  // The sink to hand to the platform: none without a Progress, so that no call is made at all.
  fs::ProgressSink* Sink() { return progress_ ? this : nullptr; }

 private:
  Progress* progress_;
};

// Moves `folder` on to its next entry, unless `progress` (may be null) asks to stop first, which
// sets `stopped`; tells the progress of the entry's path. False at the end, on a read error (the
// folder's ErrorCode() tells) and on a stop.
inline bool NextEntry(fs::WalkFolder& folder, Progress* progress, bool& stopped) {
  if (!folder.Next()) return false;
  if (!progress) return true;
  if (progress->StopRequested()) {
    stopped = true;
    return false;
  }
  progress->Item(fs::JoinPath(folder.Path(), folder.Name()));
  return true;
}

}  // namespace zelvo
