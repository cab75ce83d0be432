#include "fileops/TreeRemoval.h"

#include <memory>

#include "common/WalkFailure.h"
#include "fileops/PathTrail.h"

namespace zelvo {
namespace {

void Failed(RemovalTally& tally, Failure failure) {
  ++tally.left;
  tally.failures.push_back(std::move(failure));
}

// Removes the empty sub-folder `name` of `parent`, clearing what stands in the way where it has
// to. 0 when it is gone (also when it went meanwhile), otherwise the system's error.
int RemoveFolder(fs::WalkFolder& parent, const std::string& name) {
  if (parent.RemoveSubfolder(name)) return 0;
  const int first = fs::LastError();
  if (first == fs::kErrorNotFound) return 0;
  if (!parent.ClearReadOnly(name, fs::EntryType::Directory)) return first;
  parent.AllowRemovingEntries();
  if (parent.RemoveSubfolder(name)) return 0;
  const int second = fs::LastError();
  return second == fs::kErrorNotFound ? 0 : second;
}

class Remover {
 public:
  Remover(const std::string& topPath, const RemovalRules& rules, Progress* progress, RemovalTally& tally)
      : trail_(topPath), rules_(rules), progress_(progress), tally_(tally) {}

  void Run(fs::WalkFolder& top) {
    levels_.push_back({&top, nullptr, {}, trail_.Here().size(), tally_.left});
    while (!levels_.empty()) {
      fs::WalkFolder& folder = *levels_.back().folder;
      if (!Next(folder)) {
        if (tally_.stopped) return;
        if (folder.ErrorCode() != 0)
          Failed(tally_, ActionFailure(FailureAction::Reading, trail_.Here(), folder.ErrorCode()));
        if (!Leave()) return;
        continue;
      }
      const std::string name = folder.Name();
      const fs::EntryType kind = folder.Kind();
      if (kind == fs::EntryType::Directory) {
        Enter(folder, name);
      } else {
        RemoveEntry(folder, name, kind, trail_.Of(name), rules_, tally_);
      }
    }
  }

 private:
  struct Level {
    fs::WalkFolder* folder;
    std::unique_ptr<fs::WalkFolder> owned;  // null for the top, which the caller holds
    std::string name;                       // its name in the folder above
    std::size_t mark;                       // where the trail goes back to when it is left
    uint64_t leftBefore;                    // tally_.left when it was entered
  };

  // The next entry of `folder`, unless the progress asks to stop first.
  bool Next(fs::WalkFolder& folder) {
    if (!folder.Next()) return false;
    if (!progress_) return true;
    if (progress_->StopRequested()) {
      tally_.stopped = true;
      return false;
    }
    const std::size_t mark = trail_.Down(folder.Name());
    progress_->Item(trail_.Here());
    trail_.Up(mark);
    return true;
  }

  void Enter(fs::WalkFolder& parent, const std::string& name) {
    const std::size_t mark = trail_.Down(name);
    if (rules_.clearFoldersFirst) parent.ClearReadOnly(name, fs::EntryType::Directory);
    auto sub = std::make_unique<fs::WalkFolder>();
    bool opened = sub->OpenChildUnnamed(parent, name);
    if (!opened && !rules_.clearFoldersFirst && sub->ErrorCode() != fs::kErrorIsLink &&
        sub->ErrorCode() != fs::kErrorNotFolder && sub->ErrorCode() != fs::kErrorNotFound) {
      parent.ClearReadOnly(name, fs::EntryType::Directory);
      opened = sub->OpenChildUnnamed(parent, name);
    }
    if (!opened) {
      const int error = sub->ErrorCode();
      if (error == fs::kErrorIsLink || error == fs::kErrorNotFolder) {
        // Swapped for a link (or a file) since it was listed: that entry goes as what it is now.
        fs::EntryType now = fs::EntryType::Unknown;
        if (parent.KindOf(name, now) && now != fs::EntryType::Directory)
          RemoveEntry(parent, name, now, trail_.Here(), rules_, tally_);
        else if (fs::LastError() != fs::kErrorNotFound)
          Failed(tally_, ActionFailure(FailureAction::Opening, trail_.Here(), error));
      } else if (error != fs::kErrorNotFound) {
        Failed(tally_, ActionFailure(FailureAction::Opening, trail_.Here(), error));
      }
      trail_.Up(mark);
      return;
    }
    if (!parent.SameMount(*sub)) {
      Failed(tally_, OtherFileSystem(trail_.Here()));
      trail_.Up(mark);
      return;
    }
    if (levels_.size() >= static_cast<std::size_t>(fs::kWalkHeldLevels)) parent.Suspend();
    fs::WalkFolder* held = sub.get();
    levels_.push_back({held, std::move(sub), name, mark, tally_.left});
  }

  // Leaves the folder on top of the stack, whose entries are done, and removes it unless it is the
  // top or holds what stayed. False when the walk cannot go on.
  bool Leave() {
    Level done = std::move(levels_.back());
    levels_.pop_back();
    if (levels_.empty()) return true;  // the top: the caller decides about it
    fs::WalkFolder& parent = *levels_.back().folder;
    if (parent.IsSuspended() && !parent.Resume(*done.folder)) {
      const int error = parent.ErrorCode();
      trail_.Up(done.mark);
      Failed(tally_, ActionFailure(FailureAction::ReturningTo, trail_.Here(), error));
      tally_.ended = true;
      return false;
    }
    done.owned.reset();  // closed before it is removed
    if (tally_.left != done.leftBefore) {
      ++tally_.left;  // a folder that still holds what stayed stays with it
    } else if (const int error = RemoveFolder(parent, done.name); error == 0) {
      ++tally_.removed;
    } else {
      Failed(tally_, ActionFailure(FailureAction::Deleting, trail_.Here(), error));
    }
    trail_.Up(done.mark);
    return true;
  }

  PathTrail trail_;
  const RemovalRules& rules_;
  Progress* progress_;
  RemovalTally& tally_;
  std::vector<Level> levels_;
};

}  // namespace

void RemoveEntry(fs::WalkFolder& folder, const std::string& name, fs::EntryType kind, const std::string& path,
                 const RemovalRules& rules, RemovalTally& tally) {
  if (rules.keepReadOnlyFiles && kind != fs::EntryType::Link) {
    fs::EntryInfo info;
    if (!folder.StatEntry(name, info, false)) return;  // gone meanwhile
    if (info.attributes & fs::kAttrReadOnly) {
      ++tally.left;
      return;
    }
  }
  if (folder.DeleteEntry(name)) {
    ++tally.removed;
    return;
  }
  int error = fs::LastError();
  if (error == fs::kErrorNotFound) return;
  if (!rules.keepReadOnlyFiles) {
    // On Windows a read-only file refuses to go; on POSIX the folder must let its owner write.
    // The entry is changed only while it is still what the walk saw.
    if (folder.ClearReadOnly(name, kind)) {
      folder.AllowRemovingEntries();
      if (folder.DeleteEntry(name)) {
        ++tally.removed;
        return;
      }
      error = fs::LastError();
      if (error == fs::kErrorNotFound) return;
    } else if (fs::LastError() == fs::kErrorNotFound) {
      return;
    } else if (fs::LastError() == fs::kErrorIsLink || fs::LastError() == fs::kErrorIsFolder ||
               fs::LastError() == fs::kErrorNotFolder) {
      error = fs::LastError();
    }
  }
  Failed(tally, ActionFailure(FailureAction::Deleting, path, error));
}

void RemoveContents(fs::WalkFolder& top, const std::string& topPath, const RemovalRules& rules,
                    Progress* progress, RemovalTally& tally) {
  Remover(topPath, rules, progress, tally).Run(top);
}

}  // namespace zelvo
