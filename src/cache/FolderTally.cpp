/*
 * Counts the entries and bytes below a folder by handing a visitor to the read walk. The visitor
 * adds to a FolderTally it holds by reference. It marks the tally incomplete on an entry that
 * could not be examined, on an unreadable folder, on an error when leaving a folder, or on a stop
 * request; a failed walk marks it incomplete too. TallyFolder also looks for a stop before the
 * walk starts.
 */
#include "cache/FolderTally.h"

#include "common/ParallelWalk.h"

namespace zelvo {
namespace {

class TallyVisitor final : public WalkVisitor {
 public:
  TallyVisitor(FolderTally& tally, Progress* progress) : tally_(tally), progress_(progress) {}

  void Entry(const std::string& folder, const WalkEntry& e) override {
    if (e.statError != 0) {
      tally_.complete = false;
      return;
    }
    ++tally_.files;
    const bool link = e.info.IsLink();
    // A link is counted as an entry, but its own size is never added to the bytes.
    if (!link) tally_.bytes += e.info.size;
    if (progress_) {
      item_.assign(folder);
      item_ += e.name;
      progress_->Item(item_);
      if (!link) progress_->Bytes(e.info.size);
    }
  }
  void FolderUnreadable(const std::string&, int) override { tally_.complete = false; }
  void FolderLeft(const std::string&, int error) override {
    if (error != 0) tally_.complete = false;
  }
  bool ShouldStop() override {
    if (!progress_ || !progress_->StopRequested()) return false;
    tally_.complete = false;
    return true;
  }

 private:
  FolderTally& tally_;
  Progress* progress_;
  std::string item_;  // the path of the entry being counted
};

}  // namespace

FolderTally TallyFolder(const std::string& folder, Progress* progress) {
  FolderTally tally;
  if (progress && progress->StopRequested()) {
    tally.complete = false;
    return tally;
  }
  TallyVisitor visitor(tally, progress);
  if (!WalkTree(folder, {}, visitor)) tally.complete = false;
  return tally;
}

}  // namespace zelvo
