#include "cache/DeleteDirectory.h"

#include "cache/CacheTexts.h"
#include "common/Deletable.h"
#include "common/Text.h"
#include "common/WalkFailure.h"
#include "fileops/TreeRemoval.h"
#include "platform/Fs.h"
#include "platform/PathSep.h"
#include "platform/Volumes.h"

namespace zelvo {
namespace {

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
  EmptyResult r;
  r.refusal = WhyRefused(dir);
  if (r.refusal != CacheRefusal::None) return r;
  fs::WalkFolder holder;
  std::string name;
  fs::WalkFolder top;
  const std::string path = WithoutTrailingSeparators(dir);
  if (!holder.OpenHolderOf(path, name)) {
    r.failures.push_back(ActionFailure(FailureAction::Emptying, path, holder.ErrorCode()));
    r.failure = r.failures.front();
    r.reason = r.failure.Text();
    return r;
  }
  // The folder is opened without following a link, so a link put in its place meanwhile leads
  // nowhere. Where it cannot be opened as it is, its read-only, hidden and system attributes are
  // cleared first (through its own handle) and it is tried once more.
  bool cleared = false;
  if (!top.OpenChild(holder, name)) {
    cleared = holder.ClearReadOnly(name, fs::EntryType::Directory);
    if (!cleared || !top.OpenChild(holder, name)) {
      r.failures.push_back(ActionFailure(FailureAction::Emptying, path, top.ErrorCode()));
      r.failure = r.failures.front();
      r.reason = r.failure.Text();
      return r;
    }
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
  // Only once it is known to be a folder that may be emptied: its read-only, hidden and system
  // attributes go first; its other attributes stay.
  if (!cleared) holder.ClearReadOnly(name, fs::EntryType::Directory);
  // Read-only files stay, as Windows would keep them; every folder is cleared before it is opened.
  constexpr RemovalRules kEmptyingRules{.keepReadOnlyFiles = true, .clearFoldersFirst = true};
  RemovalTally tally;
  RemoveContents(top, path, kEmptyingRules, progress, tally);
  r.stopped = tally.stopped;
  r.left = tally.left;
  r.removed = tally.removed;
  r.failures = std::move(tally.failures);
  if (!r.failures.empty()) {
    r.failure = r.failures.front();
    r.reason = r.failure.Text();
  }
  return r;
}

}  // namespace zelvo
