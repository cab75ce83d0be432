#include "fileops/PasteEntry.h"

#include "fileops/FileCopy.h"
#include "fileops/FolderCopy.h"
#include "fileops/PathParts.h"
#include "fileops/StatusTexts.h"
#include "platform/Fs.h"

namespace zelvo {

PasteEntryResult PasteEntry(const std::string& entry, const std::string& targetFolder, Progress* progress) {
  if (progress) progress->Item(entry);
  PasteEntryResult r;
  if (!fs::IsAbsolute(entry)) return r;
  if (entry.back() == kPathSep) {
    const FolderPasteResult pasted = PasteFolder(entry, targetFolder);
    if (pasted.status == FolderPasteStatus::Missing) return r;
    r.handled = true;
    r.target = pasted.target;
    r.ok = pasted.status == FolderPasteStatus::Pasted && pasted.report.failedFiles == 0 &&
           pasted.report.failedFolders == 0 && pasted.report.unreadableFolders == 0 &&
           pasted.report.skippedLinks.empty();
    if (pasted.status == FolderPasteStatus::IntoItself)
      r.status = PasteRefusedStatus(entry);
    else if (!pasted.report.skippedLinks.empty())
      r.status = PasteLinkSkippedStatus(pasted.report.skippedLinks.front());
    return r;
  }
  if (!fs::IsFile(entry)) return r;
  r.handled = true;
  const FileCopyResult copied = CopyFileToFreeName(entry, fs::JoinPath(targetFolder, NamePart(entry)));
  r.ok = copied.copied;
  r.target = copied.copied ? copied.target : std::string();
  r.status = PasteFileStatus(entry, copied.copied);
  return r;
}

}  // namespace zelvo
