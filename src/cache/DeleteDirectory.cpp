#include "cache/DeleteDirectory.h"

#include "cache/CacheTexts.h"
#include "common/Text.h"
#include "platform/Fs.h"
#include "platform/Volumes.h"

namespace zelvo {
namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

// The path without separators at its end, a root excepted ("/", "C:\").
std::string WithoutTrailingSeparators(std::string path) {
  const std::size_t keep = (path.size() >= 3 && path[1] == ':') ? 3 : 1;
  while (path.size() > keep && IsSeparator(path.back())) path.pop_back();
  return path;
}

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
  if (prefix.empty() || !IsSeparator(prefix.back())) prefix.push_back(kPathSep);
  return path.size() > prefix.size() && SamePath(prefix, path.substr(0, prefix.size()));
}

std::string Resolved(const std::string& path) {
  std::string real;
  return fs::RealPath(path, real) ? real : path;
}

// Empties one folder; the checks of WhyRefused have been passed by the top folder.
void Empty(const std::string& dir, Progress* progress) {
  const uint32_t attributes = fs::GetAttributes(dir);
  if (attributes != fs::kInvalidAttributes)
    fs::SetAttributes(dir, attributes & ~(fs::kAttrReadOnly | fs::kAttrHidden | fs::kAttrSystem));

  fs::DirReader reader(dir);
  while (reader.Next()) {
    if (progress && progress->StopRequested()) return;
    const std::string path = fs::JoinPath(dir, reader.Name());
    if (progress) progress->Item(path);
    fs::EntryInfo info;
    if (!reader.Stat(info, false)) continue;
    if (info.IsLink() || reader.Type() == fs::EntryType::Link) {
      // The link goes, whatever it points at stays.
      fs::DeleteFile(path);
    } else if (info.IsDirectory()) {
      Empty(path, progress);
      if (progress && progress->StopRequested()) return;
      fs::RemoveDirectory(path);
    } else if (!(info.attributes & fs::kAttrReadOnly)) {
      // A read-only file is left as it is (Windows refuses to delete it; the POSIX layer would
      // not, so the attribute is looked at here).
      fs::DeleteFile(path);
    }
  }
}

}  // namespace

CacheRefusal WhyRefused(const std::string& dir) {
  if (TrimBlanks(dir).empty()) return CacheRefusal::Empty;
  if (dir == kChromeNotFound) return CacheRefusal::ChromeNotFound;
  if (!fs::IsAbsolute(dir)) return CacheRefusal::NotAbsolute;
  const std::string path = WithoutTrailingSeparators(dir);
  const uint32_t attributes = fs::GetAttributes(path);
  if (attributes != fs::kInvalidAttributes && (attributes & fs::kAttrReparsePoint))
    return CacheRefusal::IsLink;
  if (attributes == fs::kInvalidAttributes || !(attributes & fs::kAttrDirectory) || !fs::IsDirectory(path))
    return CacheRefusal::NoSuchFolder;
  const std::string real = Resolved(path);
  if (IsVolumeRoot(path) || IsVolumeRoot(real)) return CacheRefusal::VolumeRoot;
  const std::string home = fs::HomeFolder();
  if (!home.empty() && (IsSameOrAbove(real, Resolved(home)) || IsSameOrAbove(path, home)))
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
  }
  return {};
}

bool DeleteDirectory(const std::string& dir, Progress* progress) {
  if (WhyRefused(dir) != CacheRefusal::None) return false;
  Empty(dir, progress);
  return true;
}

}  // namespace zelvo
