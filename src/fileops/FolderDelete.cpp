#include "fileops/FolderDelete.h"

#include "fileops/PathParts.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

bool DeleteContents(fs::WalkFolder& folder, Progress* progress);

// A file, link or other non-folder entry. Read-only is cleared only when the plain delete is
// refused: on POSIX removal needs write permission on the folder that holds the entry, on Windows
// on the entry itself.
bool DeleteEntry(fs::WalkFolder& folder, const std::string& name) {
  if (folder.DeleteEntry(name)) return true;
  folder.ClearReadOnly(name);
  folder.AllowRemovingEntries();
  return folder.DeleteEntry(name);
}

bool DeleteSubfolder(fs::WalkFolder& parent, const std::string& name, Progress* progress) {
  bool emptied = false;
  {
    fs::WalkFolder sub;
    if (!sub.OpenChild(parent, name)) {
      parent.ClearReadOnly(name);
      sub.OpenChild(parent, name);
    }
    if (sub.IsOpen()) emptied = DeleteContents(sub, progress);
  }  // closed before the folder is removed
  if (parent.RemoveSubfolder(name)) return true;
  if (!emptied) return false;
  parent.ClearReadOnly(name);
  parent.AllowRemovingEntries();
  return parent.RemoveSubfolder(name);
}

bool DeleteContents(fs::WalkFolder& folder, Progress* progress) {
  while (folder.Next()) {
    if (progress && progress->StopRequested()) return false;
    const std::string name = folder.Name();
    if (progress) progress->Item(name);
    const bool deleted = folder.Kind() == fs::EntryType::Directory ? DeleteSubfolder(folder, name, progress)
                                                                   : DeleteEntry(folder, name);
    if (!deleted) return false;
  }
  return true;
}

}  // namespace

bool DeleteFolderTree(const std::string& folder, Progress* progress) {
  const std::string path = WithoutTrailingSeparators(folder);
  const uint32_t attributes = fs::GetAttributes(path);
  if (attributes != fs::kInvalidAttributes && (attributes & fs::kAttrReparsePoint)) {
    fs::DeleteFile(path);
    return !fs::Exists(path);
  }
  {
    fs::WalkFolder top;
    if (top.Open(path)) DeleteContents(top, progress);
  }
  // Also tried when the folder could not be read; the folder's own attributes stay as they are.
  return fs::RemoveDirectory(path);
}

bool DeleteListedFile(const std::string& path, Progress* progress) {
  if (progress) progress->Item(path);
  fs::SetAttributes(path, 0);
  if (!fs::DeleteFile(path) && fs::IsFile(path)) {
    fs::WalkFolder holder;
    if (holder.Open(FolderPart(path)) && holder.AllowRemovingEntries()) fs::DeleteFile(path);
  }
  return !fs::IsFile(path);
}

}  // namespace zelvo
