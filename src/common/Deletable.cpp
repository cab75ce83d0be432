#include "common/Deletable.h"

#include <vector>

#include "common/Text.h"
#include "platform/Fs.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

// The last part of `path`, trailing separators not counted.
std::string LastPart(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && IsPathSeparator(path[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
  return path.substr(start, end - start);
}

// The identities of `home` and of every folder above it.
void AddHomeAndAbove(const std::string& home, std::vector<fs::FileId>& ids) {
  if (home.empty()) return;
  std::string real;
  if (!fs::RealPath(home, real)) return;
  for (;;) {
    fs::FileId id;
    if (fs::GetFileId(real, id)) ids.push_back(id);
    std::string parent = WithoutTrailingSeparators(fs::JoinPath(real, ".."));
    std::string up;
    if (!fs::RealPath(parent, up) || up == real) return;
    real = up;
  }
}

}  // namespace

Undeletable WhyNotDeletable(const std::string& path) {
  const std::string last = LastPart(path);
  if (last == "." || last == "..") return Undeletable::DotName;
  // "C:" alone, or a path of separators only: a root by its spelling.
  if (last.empty() || (last.size() == 2 && last[1] == ':')) return Undeletable::FileSystemRoot;
  const std::string named = WithoutTrailingSeparators(path);
  const uint32_t attributes = fs::GetAttributes(named);
  if (attributes == fs::kInvalidAttributes || (attributes & fs::kAttrReparsePoint) ||
      !(attributes & fs::kAttrDirectory))
    return Undeletable::None;  // nothing there, a link, or a file: none of these places
  fs::FileId id;
  if (!fs::GetFileId(named, id)) return Undeletable::None;
  // A root is its own parent; a mounted file system's folder lies on another volume than its
  // parent, or is the top of a mount of its own.
  fs::FileId parent;
  const std::string up = fs::JoinPath(named, "..");
  if (!fs::GetFileId(up, parent) || parent == id || fs::IsMountPoint(named))
    return Undeletable::FileSystemRoot;
  std::vector<fs::FileId> homes;
  AddHomeAndAbove(fs::HomeFolder(), homes);
  AddHomeAndAbove(fs::AccountHomeFolder(), homes);
  for (const fs::FileId& h : homes)
    if (h == id) return Undeletable::Home;
  return Undeletable::None;
}

std::string UndeletableText(Undeletable why) {
  switch (why) {
    case Undeletable::None:
      return {};
    case Undeletable::DotName:
      return "路径以 . 或 .. 结尾,不会删除";
    case Undeletable::FileSystemRoot:
      return "不能删除磁盘或文件系统的根目录";
    case Undeletable::Home:
      return "不能删除用户主文件夹或它的上级文件夹";
  }
  return {};
}

}  // namespace zelvo
