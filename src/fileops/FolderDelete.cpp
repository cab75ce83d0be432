#include "fileops/FolderDelete.h"

#include "common/Deletable.h"
#include "common/ProgressAdapter.h"
#include "common/Text.h"
#include "common/WalkFailure.h"
#include "fileops/PathParts.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

class Deleter {
 public:
  explicit Deleter(Progress* progress) : progress_(progress) {}

  // Deletes everything inside `folder`, `depth` levels below the named folder. False at the first
  // entry that could not be deleted, or when asked to stop.
  bool Contents(fs::WalkFolder& folder, int depth) {
    while (NextEntry(folder, progress_, result.stopped)) {
      const std::string name = folder.Name();
      const bool deleted =
          folder.Kind() == fs::EntryType::Directory ? Subfolder(folder, name, depth) : Entry(folder, name);
      if (!deleted) return false;
    }
    if (result.stopped) return false;
    if (folder.ErrorCode() != 0)
      return Failed(ActionFailure(FailureAction::Reading, folder.Path(), folder.ErrorCode()));
    return true;
  }

  // A file, link or other non-folder entry. Read-only is cleared only when the plain delete is
  // refused: on POSIX removal needs write permission on the folder that holds the entry, on
  // Windows on the entry itself.
  bool Entry(fs::WalkFolder& folder, const std::string& name) {
    if (folder.DeleteEntry(name)) return true;
    const int first = fs::LastError();
    if (first == fs::kErrorNotFound) return true;  // gone meanwhile
    folder.ClearReadOnly(name);
    folder.AllowRemovingEntries();
    if (folder.DeleteEntry(name)) return true;
    return Failed(ActionFailure(FailureAction::Deleting, fs::JoinPath(folder.Path(), name), fs::LastError()));
  }

  bool Subfolder(fs::WalkFolder& parent, const std::string& name, int depth) {
    const std::string path = fs::JoinPath(parent.Path(), name);
    bool emptied = false;
    {
      fs::WalkFolder sub;
      if (!sub.OpenChild(parent, name)) {
        const int error = sub.ErrorCode();
        // Swapped for a link (or a file) since it was listed: that entry goes as what it is now.
        if (error == fs::kErrorIsLink || error == fs::kErrorNotFolder) return Entry(parent, name);
        parent.ClearReadOnly(name);
        if (!sub.OpenChild(parent, name))
          return Failed(ActionFailure(FailureAction::Opening, path, sub.ErrorCode()));
      }
      if (!parent.SameMount(sub)) return Failed(OtherFileSystem(path));
      const bool held = depth < fs::kWalkHeldLevels;
      if (!held) parent.Suspend();
      emptied = Contents(sub, depth + 1);
      if (!held && !parent.Resume(sub))
        return Failed(ActionFailure(FailureAction::ReturningTo, parent.Path(), parent.ErrorCode()));
    }  // closed before the folder is removed
    if (!emptied) return false;
    if (parent.RemoveSubfolder(name)) return true;
    parent.ClearReadOnly(name);
    parent.AllowRemovingEntries();
    if (parent.RemoveSubfolder(name)) return true;
    return Failed(ActionFailure(FailureAction::Deleting, path, fs::LastError()));
  }

  bool Failed(Failure failure) {
    KeepFirst(result.failure, result.reason, std::move(failure));
    return false;
  }

  DeleteResult result;

 private:
  Progress* progress_;
};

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
  KeepFirst(r.failure, r.reason,
            RefusalFailure(FailureAction::Deleting, path, RefusalOf(why), UndeletableText(why)));
  return r;
}

}  // namespace

DeleteResult DeleteFolderTree(const std::string& folder, Progress* progress) {
  if (const Undeletable why = WhyNotDeletable(folder); why != Undeletable::None) return Refused(folder, why);
  const std::string path = WithoutTrailingSeparators(folder);
  Deleter deleter(progress);
  DeleteResult& r = deleter.result;
  fs::WalkFolder holder;
  std::string name;
  if (!holder.OpenHolderOf(path, name)) {
    deleter.Failed(ActionFailure(FailureAction::Deleting, path, holder.ErrorCode()));
    return r;
  }
  fs::EntryType kind = fs::EntryType::Unknown;
  if (!holder.KindOf(name, kind)) {
    deleter.Failed(ActionFailure(FailureAction::Deleting, path, fs::LastError()));
    return r;
  }
  if (kind != fs::EntryType::Directory) {
    // A link loses only the link. Anything else is not a folder.
    if (kind == fs::EntryType::Link) {
      r.gone = deleter.Entry(holder, name);
    } else {
      deleter.Failed(ActionFailure(FailureAction::Deleting, path, fs::kErrorNotFolder));
    }
    return r;
  }
  {
    fs::WalkFolder top;
    if (top.OpenChild(holder, name)) {
      if (!holder.SameMount(top)) {
        deleter.Failed(OtherFileSystem(path));
        return r;
      }
      if (!deleter.Contents(top, 1)) return r;
    } else if (top.ErrorCode() == fs::kErrorIsLink || top.ErrorCode() == fs::kErrorNotFolder) {
      // Swapped for a link since it was looked at: only that link goes.
      r.gone = deleter.Entry(holder, name);
      return r;
    } else {
      deleter.Failed(ActionFailure(FailureAction::Opening, path, top.ErrorCode()));
    }
  }
  // Also tried when the folder could not be read; the folder's own attributes stay as they are.
  if (holder.RemoveSubfolder(name)) {
    r.gone = true;
    r.reason.clear();
    r.failure = {};
  } else {
    deleter.Failed(ActionFailure(FailureAction::Deleting, path, fs::LastError()));
  }
  return r;
}

DeleteResult DeleteListedFile(const std::string& path, Progress* progress) {
  if (const Undeletable why = WhyNotDeletable(path); why != Undeletable::None) return Refused(path, why);
  Deleter deleter(progress);
  DeleteResult& r = deleter.result;
  if (progress) progress->Item(path);
  fs::WalkFolder holder;
  std::string name;
  if (!holder.OpenHolderOf(path, name)) {
    // No folder to hold it: no such file either.
    const int error = holder.ErrorCode();
    r.gone = error == fs::kErrorNotFound || error == fs::kErrorNoPath || error == fs::kErrorNotFolder;
    if (!r.gone) deleter.Failed(ActionFailure(FailureAction::Deleting, path, holder.ErrorCode()));
    return r;
  }
  fs::EntryType kind = fs::EntryType::Unknown;
  if (!holder.KindOf(name, kind)) {
    r.gone = true;
    return r;
  }
  if (kind == fs::EntryType::Directory) {
    deleter.Failed(ActionFailure(FailureAction::Deleting, path, fs::kErrorIsFolder));
    return r;
  }
  r.gone = deleter.Entry(holder, name);
  return r;
}

}  // namespace zelvo
