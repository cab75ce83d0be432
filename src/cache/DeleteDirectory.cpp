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

bool SamePath(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
#ifdef _WIN32
  // Windows compares names without letter case.
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
#else
  return a == b;
#endif
}

// True when `folder` is `path` or a folder above it.
bool IsSameOrAbove(const std::string& folder, const std::string& path) {
  if (SamePath(folder, path)) return true;
  std::string prefix = folder;
  if (prefix.empty() || !IsPathSeparator(prefix.back())) prefix.push_back(kPathSep);
  return path.size() > prefix.size() && SamePath(prefix, path.substr(0, prefix.size()));
}

std::string Resolved(const std::string& path) {
  std::string real;
  return fs::RealPath(path, real) ? real : path;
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
  const std::string real = Resolved(path);
  if (place == Undeletable::FileSystemRoot || IsVolumeRoot(path) || IsVolumeRoot(real))
    return CacheRefusal::VolumeRoot;
  const std::string home = fs::HomeFolder();
  if (place == Undeletable::Home ||
      (!home.empty() && (IsSameOrAbove(real, Resolved(home)) || IsSameOrAbove(path, home))))
    return CacheRefusal::Home;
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
  // Its read-only, hidden and system attributes go first; its other attributes stay. The folder
  // is changed and opened without following a link, so a link put in its place meanwhile leads
  // nowhere.
  holder.ClearReadOnly(name, fs::EntryType::Directory);
  if (!top.OpenChild(holder, name)) {
    r.failures.push_back(ActionFailure(FailureAction::Emptying, path, top.ErrorCode()));
    r.failure = r.failures.front();
    r.reason = r.failure.Text();
    return r;
  }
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
