#include "cache/DeleteDirectory.h"

#include "cache/CacheTexts.h"
#include "common/Deletable.h"
#include "common/ProgressAdapter.h"
#include "common/Text.h"
#include "common/WalkFailure.h"
#include "platform/Fs.h"
#include "platform/PathSep.h"
#include "platform/Volumes.h"

namespace zelvo {
namespace {

class Emptier {
 public:
  explicit Emptier(Progress* progress) : progress_(progress) {}

  // Empties `folder`, `depth` levels below the named folder. False when the whole walk is to end
  // (a stop, or a folder that could not be taken up again).
  bool Contents(fs::WalkFolder& folder, int depth) {
    while (NextEntry(folder, progress_, result.stopped)) {
      const std::string name = folder.Name();
      const std::string path = fs::JoinPath(folder.Path(), name);
      switch (folder.Kind()) {
        case fs::EntryType::Directory:
          if (!Subfolder(folder, name, path, depth)) return false;
          break;
        case fs::EntryType::Link:
          // The link goes, whatever it points at stays.
          if (!folder.DeleteEntry(name)) Left(path, fs::LastError());
          break;
        default: {
          fs::EntryInfo info;
          if (!folder.StatEntry(name, info, false)) break;  // gone meanwhile
          if (info.attributes & fs::kAttrReadOnly) {
            // A read-only file is left as it is (Windows refuses to delete it; the POSIX layer
            // would not, so the attribute is looked at here).
            ++result.left;
          } else if (!folder.DeleteEntry(name)) {
            Left(path, fs::LastError());
          }
          break;
        }
      }
    }
    if (result.stopped) return false;
    if (folder.ErrorCode() != 0) Left(folder.Path(), folder.ErrorCode(), FailureAction::Reading);
    return true;
  }

  void Left(const std::string& path, int error, FailureAction action = FailureAction::Deleting) {
    ++result.left;
    KeepFirst(result.failure, result.reason, ActionFailure(action, path, error));
  }

  EmptyResult result;

 private:
  bool Subfolder(fs::WalkFolder& parent, const std::string& name, const std::string& path, int depth) {
    // Its read-only, hidden and system attributes go first.
    parent.ClearReadOnly(name);
    fs::WalkFolder sub;
    if (!sub.OpenChild(parent, name)) {
      const int error = sub.ErrorCode();
      if (error == fs::kErrorIsLink || error == fs::kErrorNotFolder) {
        // Swapped for a link since it was listed: the link goes.
        if (!parent.DeleteEntry(name)) Left(path, fs::LastError());
      } else if (error != fs::kErrorNotFound) {
        Left(path, error, FailureAction::Opening);
      }
      return true;
    }
    if (!parent.SameMount(sub)) {
      ++result.left;
      KeepFirst(result.failure, result.reason, OtherFileSystem(path));
      return true;
    }
    const uint64_t before = result.left;
    const bool held = depth < fs::kWalkHeldLevels;
    if (!held) parent.Suspend();
    const bool goOn = Contents(sub, depth + 1);
    if (!held && !parent.Resume(sub)) {
      Left(parent.Path(), parent.ErrorCode(), FailureAction::ReturningTo);
      return false;
    }
    sub.Close();
    if (!goOn) return false;
    if (!parent.RemoveSubfolder(name)) {
      // A folder that still holds what stayed is expected to stay with it.
      if (result.left == before)
        Left(path, fs::LastError());
      else
        ++result.left;
    }
    return true;
  }

  Progress* progress_;
};

// The refusal of emptying for a place that may not be deleted.
CacheRefusal PlaceRefusal(Undeletable place) {
  switch (place) {
    case Undeletable::FileSystemRoot:
      return CacheRefusal::VolumeRoot;
    case Undeletable::Home:
      return CacheRefusal::Home;
    case Undeletable::StandardFolder:
      return CacheRefusal::StandardFolder;
    case Undeletable::SystemFolder:
      return CacheRefusal::SystemFolder;
    case Undeletable::KeptFolder:
      return CacheRefusal::KeptFolder;
    case Undeletable::None:
      return CacheRefusal::None;
    default:
      return CacheRefusal::Unknown;
  }
}

}  // namespace

CacheRefusal WhyRefused(const std::string& dir) {
  if (TrimBlanks(dir).empty()) return CacheRefusal::Empty;
  if (dir == kChromeNotFound) return CacheRefusal::ChromeNotFound;
  if (!fs::IsAbsolute(dir)) return CacheRefusal::NotAbsolute;
  const Undeletable place = WhyNotDeletable(dir);
  if (place == Undeletable::DotName) return CacheRefusal::DotName;
  const std::string path = WithoutTrailingSeparators(dir);
  const uint32_t attributes = fs::GetAttributes(path);
  if (attributes != fs::kInvalidAttributes && (attributes & fs::kAttrReparsePoint))
    return CacheRefusal::IsLink;
  if (attributes == fs::kInvalidAttributes || !(attributes & fs::kAttrDirectory) || !fs::IsDirectory(path))
    return CacheRefusal::NoSuchFolder;
  if (const CacheRefusal refusal = PlaceRefusal(place); refusal != CacheRefusal::None) return refusal;
  // A drive's root that the places above did not tell (a volume reached through a folder).
  if (IsVolumeRoot(path)) return CacheRefusal::VolumeRoot;
  return CacheRefusal::None;
}

std::string RefusalText(CacheRefusal refusal) {
  switch (refusal) {
    case CacheRefusal::None:
      return {};
    case CacheRefusal::Empty:
      return "路径为空";
    case CacheRefusal::ChromeNotFound:
      return "未检测到谷歌浏览器,没有可删除的文件夹";
    case CacheRefusal::NotAbsolute:
      return "不是完整的文件夹路径";
    case CacheRefusal::IsLink:
      return "路径是一个链接,不会跟随它删除";
    case CacheRefusal::NoSuchFolder:
      return "文件夹不存在";
    case CacheRefusal::VolumeRoot:
      return "不能清空磁盘或文件系统的根目录";
    case CacheRefusal::Home:
      return "不能清空用户主文件夹或它的上级文件夹";
    case CacheRefusal::DotName:
      return "路径以 . 或 .. 结尾,不会清空";
    case CacheRefusal::StandardFolder:
      return UnemptiableText(Undeletable::StandardFolder);
    case CacheRefusal::SystemFolder:
      return UnemptiableText(Undeletable::SystemFolder);
    case CacheRefusal::KeptFolder:
      return UnemptiableText(Undeletable::KeptFolder);
    case CacheRefusal::Unknown:
      return UnemptiableText(Undeletable::Unknown);
  }
  return {};
}

EmptyResult DeleteDirectory(const std::string& dir, Progress* progress) {
  Emptier emptier(progress);
  EmptyResult& r = emptier.result;
  r.refusal = WhyRefused(dir);
  if (r.refusal != CacheRefusal::None) return r;
  fs::WalkFolder holder;
  std::string name;
  fs::WalkFolder top;
  const std::string path = WithoutTrailingSeparators(dir);
  if (!holder.OpenHolderOf(path, name)) {
    KeepFirst(r.failure, r.reason, ActionFailure(FailureAction::Emptying, path, holder.ErrorCode()));
    return r;
  }
  // Its read-only, hidden and system attributes go first; its other attributes stay. The folder
  // is opened without following a link, so a link put in its place meanwhile leads nowhere.
  holder.ClearReadOnly(name);
  if (!top.OpenChild(holder, name)) {
    KeepFirst(r.failure, r.reason, ActionFailure(FailureAction::Emptying, path, top.ErrorCode()));
    return r;
  }
  // The folder now held is asked about again, by its own identity: a folder on the way swapped
  // for a link since the first answer leads nowhere else.
  fs::FileId held;
  const Undeletable place = top.Id(held) ? WhyNotDeletableHeld(path, held) : Undeletable::Unknown;
  if (place != Undeletable::None) {
    r.refusal = PlaceRefusal(place);
    if (r.refusal == CacheRefusal::None) r.refusal = CacheRefusal::Unknown;
    return r;
  }
  emptier.Contents(top, 1);
  return r;
}

}  // namespace zelvo
