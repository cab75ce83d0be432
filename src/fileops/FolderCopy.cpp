#include "fileops/FolderCopy.h"

#include "fileops/PathParts.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

// `made` is the folder the copy goes into: should the source tree reach it by a way the check
// before the paste could not see (a bind mount, a folder moved meanwhile), the walk does not
// descend into its own copy.
void CopyContents(fs::WalkFolder& source, fs::WalkFolder& target, const fs::FileId& made,
                  TreeCopyReport& report) {
  while (source.Next()) {
    const std::string name = source.Name();
    switch (source.Kind()) {
      case fs::EntryType::Directory: {
        // An existing folder of that name is used as it is; a file of that name makes the
        // sub-folder's copy fail.
        target.CreateSubfolder(name);
        fs::WalkFolder subTarget;
        if (!subTarget.OpenChild(target, name)) {
          ++report.failedFolders;
          break;
        }
        fs::WalkFolder subSource;
        if (!subSource.OpenChild(source, name)) {
          ++report.unreadableFolders;
          break;
        }
        fs::FileId id;
        if (subSource.Id(id) && id == made) {
          ++report.skippedSelf;
          break;
        }
        CopyContents(subSource, subTarget, made, report);
        break;
      }
      case fs::EntryType::Link:
        if (!source.CopyLinkTo(name, target))
          report.skippedLinks.push_back(fs::JoinPath(source.Path(), name));
        break;
      case fs::EntryType::File:
        if (!source.CopyFileTo(name, target)) ++report.failedFiles;
        break;
      default:
        ++report.failedFiles;
        break;
    }
  }
}

}  // namespace

void CopyFolderTree(const std::string& source, const std::string& target, TreeCopyReport& report) {
  fs::WalkFolder from;
  if (!from.Open(WithoutTrailingSeparators(source))) return;  // nothing is created
  const std::string to = WithoutTrailingSeparators(target);
  fs::CreateDirectories(to);
  fs::WalkFolder into;
  fs::FileId made;
  if (!into.Open(to) || !into.Id(made)) {
    ++report.failedFolders;
    return;
  }
  CopyContents(from, into, made, report);
}

bool IsSameOrInside(const std::string& place, const std::string& folder) {
  fs::FileId id;
  if (!fs::GetFileId(folder, id)) return false;
  std::string current;
  if (!fs::RealPath(place, current)) return false;
  for (;;) {
    fs::FileId here;
    if (fs::GetFileId(current, here) && here == id) return true;
    const std::string parent = WithoutTrailingSeparators(FolderPart(WithoutTrailingSeparators(current)));
    if (parent.empty() || parent == current) return false;
    current = parent;
  }
}

FolderPasteResult PasteFolder(const std::string& source, const std::string& targetFolder) {
  FolderPasteResult result;
  const std::string from = WithoutTrailingSeparators(source);
  if (!fs::IsDirectory(from)) return result;
  if (IsSameOrInside(targetFolder, from)) {
    result.status = FolderPasteStatus::IntoItself;
    return result;
  }
  fs::WalkFolder sourceFolder;
  if (!sourceFolder.Open(from)) {
    result.status = FolderPasteStatus::Unreadable;
    return result;
  }
  const std::string base = fs::JoinPath(targetFolder, NamePart(from));
  std::string claimed;
  for (unsigned number = 0;; ++number) {
    const std::string candidate = NumberedName(base, number);
    if (fs::CreateDirectory(candidate)) {
      claimed = candidate;
      break;
    }
    if (!fs::IsDirectory(candidate) || number == ~0u) {
      result.status = FolderPasteStatus::TargetUnavailable;
      return result;
    }
  }
  result.target = claimed + kPathSep;
  fs::WalkFolder targetFolderOpen;
  fs::FileId made;
  if (!targetFolderOpen.Open(claimed) || !targetFolderOpen.Id(made)) {
    result.status = FolderPasteStatus::TargetUnavailable;
    return result;
  }
  CopyContents(sourceFolder, targetFolderOpen, made, result.report);
  result.status = FolderPasteStatus::Pasted;
  return result;
}

}  // namespace zelvo
