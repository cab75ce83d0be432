#include "fileops/FolderDelete.h"

#include "common/Deletable.h"
#include "common/Text.h"
#include "common/WalkFailure.h"
#include "fileops/PathParts.h"
#include "fileops/TreeRemoval.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

// The delete clears read-only attributes where that is needed and removes everything it can.
constexpr RemovalRules kDeleteRules{};

RefusalKind RefusalOf(Undeletable why) {
  switch (why) {
    case Undeletable::DotName:
      return RefusalKind::DotName;
    case Undeletable::FileSystemRoot:
      return RefusalKind::FileSystemRoot;
    case Undeletable::Home:
      return RefusalKind::Home;
    default:
      return RefusalKind::Other;
  }
}

DeleteResult Refused(const std::string& path, Undeletable why) {
  DeleteResult r;
  r.failures.push_back(RefusalFailure(FailureAction::Deleting, path, RefusalOf(why), UndeletableText(why)));
  r.failure = r.failures.front();
  r.reason = r.failure.Text();
  return r;
}

// The result of a delete from what its walk did.
DeleteResult ResultOf(RemovalTally&& tally, bool gone) {
  DeleteResult r;
  r.gone = gone;
  r.stopped = tally.stopped;
  r.removed = tally.removed;
  r.failures = std::move(tally.failures);
  if (!gone && !r.failures.empty()) {
    r.failure = r.failures.front();
    r.reason = r.failure.Text();
  }
  return r;
}

// One entry that is not a folder, in the folder `holder` that holds it.
DeleteResult DeleteOneEntry(fs::WalkFolder& holder, const std::string& name, fs::EntryType kind,
                            const std::string& path) {
  RemovalTally tally;
  RemoveEntry(holder, name, kind, path, kDeleteRules, tally);
  const bool gone = tally.left == 0;
  return ResultOf(std::move(tally), gone);
}

}  // namespace

DeleteResult DeleteFolderTree(const std::string& folder, Progress* progress) {
  if (const Undeletable why = WhyNotDeletable(folder); why != Undeletable::None) return Refused(folder, why);
  const std::string path = WithoutTrailingSeparators(folder);
  RemovalTally tally;
  fs::WalkFolder holder;
  std::string name;
  if (!holder.OpenHolderOf(path, name)) {
    tally.failures.push_back(ActionFailure(FailureAction::Deleting, path, holder.ErrorCode()));
    return ResultOf(std::move(tally), false);
  }
  fs::EntryType kind = fs::EntryType::Unknown;
  if (!holder.KindOf(name, kind)) {
    tally.failures.push_back(ActionFailure(FailureAction::Deleting, path, fs::LastError()));
    return ResultOf(std::move(tally), false);
  }
  if (kind != fs::EntryType::Directory) {
    // A link loses only the link. Anything else is not a folder.
    if (kind == fs::EntryType::Link) return DeleteOneEntry(holder, name, kind, path);
    tally.failures.push_back(ActionFailure(FailureAction::Deleting, path, fs::kErrorNotFolder));
    return ResultOf(std::move(tally), false);
  }
  {
    fs::WalkFolder top;
    if (top.OpenChild(holder, name)) {
      if (!holder.SameMount(top)) {
        tally.failures.push_back(OtherFileSystem(path));
        return ResultOf(std::move(tally), false);
      }
      RemoveContents(top, path, kDeleteRules, progress, tally);
      if (!tally.Complete()) return ResultOf(std::move(tally), false);
    } else if (top.ErrorCode() == fs::kErrorIsLink || top.ErrorCode() == fs::kErrorNotFolder) {
      // Swapped for a link since it was looked at: only that entry goes, as what it is now.
      fs::EntryType now = fs::EntryType::Unknown;
      if (!holder.KindOf(name, now)) return ResultOf(std::move(tally), true);
      return DeleteOneEntry(holder, name, now, path);
    } else {
      tally.failures.push_back(ActionFailure(FailureAction::Opening, path, top.ErrorCode()));
    }
  }  // closed before the folder itself is removed
  // Also tried when the folder could not be read; the folder's own attributes stay as they are.
  if (holder.RemoveSubfolder(name)) {
    tally.failures.clear();
    ++tally.removed;
    return ResultOf(std::move(tally), true);
  }
  if (tally.failures.empty())
    tally.failures.push_back(ActionFailure(FailureAction::Deleting, path, fs::LastError()));
  return ResultOf(std::move(tally), false);
}

DeleteResult DeleteListedFile(const std::string& path, Progress* progress) {
  if (const Undeletable why = WhyNotDeletable(path); why != Undeletable::None) return Refused(path, why);
  if (progress) progress->Item(path);
  fs::WalkFolder holder;
  std::string name;
  DeleteResult r;
  if (!holder.OpenHolderOf(path, name)) {
    // No folder to hold it: no such file either.
    const int error = holder.ErrorCode();
    r.gone = error == fs::kErrorNotFound || error == fs::kErrorNoPath || error == fs::kErrorNotFolder;
    if (!r.gone) {
      r.failures.push_back(ActionFailure(FailureAction::Deleting, path, error));
      r.failure = r.failures.front();
      r.reason = r.failure.Text();
    }
    return r;
  }
  fs::EntryType kind = fs::EntryType::Unknown;
  if (!holder.KindOf(name, kind)) {
    r.gone = true;
    return r;
  }
  if (kind == fs::EntryType::Directory) {
    r.failures.push_back(ActionFailure(FailureAction::Deleting, path, fs::kErrorIsFolder));
    r.failure = r.failures.front();
    r.reason = r.failure.Text();
    return r;
  }
  return DeleteOneEntry(holder, name, kind, path);
}

}  // namespace zelvo
