/*
 * Pastes one copy-list entry, choosing the way by its last character: an entry ending in the
 * separator goes to PasteFolder, any other to CopyFileToFreeName once fs::IsFile confirms a file
 * is there. Both outcomes are folded into one PasteEntryResult with ok, stopped, target, reason,
 * failure record and status text.
 */
#include "fileops/PasteEntry.h"

#include "fileops/FileCopy.h"
#include "fileops/FolderCopy.h"
#include "fileops/PathParts.h"
#include "fileops/StatusTexts.h"
#include "platform/Fs.h"

namespace zelvo {

PasteEntryResult PasteEntry(const std::string& entry, const std::string& targetFolder, Progress* progress) {
  PasteEntryResult r;
  if (!fs::IsAbsolute(entry)) return r;
  if (entry.back() == kPathSep) {
    const FolderPasteResult pasted = PasteFolder(entry, targetFolder, progress);
    if (pasted.status == FolderPasteStatus::Missing) return r;
    r.handled = true;
    r.target = pasted.target;
    // ok needs both the Pasted status and a complete report, so a folder pasted with entries left
    // out is handled but not ok.
    r.ok = pasted.status == FolderPasteStatus::Pasted && pasted.report.Complete();
    r.stopped = pasted.status == FolderPasteStatus::Stopped;
    if (r.stopped) {
      KeepFirst(r.failure, r.reason, CopyStopped(entry, targetFolder));
    } else if (pasted.status == FolderPasteStatus::IntoItself) {
      KeepFirst(r.failure, r.reason, TargetInside(entry, targetFolder));
    } else {
      r.reason = pasted.report.reason;
      r.failure = pasted.report.failure;
    }
    // A refused folder gets the refusal text; otherwise the first skipped link, if any, names the
    // status; else status stays "".
    if (pasted.status == FolderPasteStatus::IntoItself) {
      r.status = PasteRefusedStatus(entry);
    } else if (!pasted.report.skippedLinks.empty()) {
      r.status = PasteLinkSkippedStatus(pasted.report.skippedLinks.front());
    }
    return r;
  }
  if (!fs::IsFile(entry)) return r;
  r.handled = true;
  const FileCopyResult copied =
      CopyFileToFreeName(entry, fs::JoinPath(targetFolder, NamePart(entry)), progress);
  r.ok = copied.copied;
  r.stopped = copied.stopped;
  r.reason = copied.reason;
  r.failure = copied.failure;
  // target stays "" unless the copy succeeded, so a stopped or failed file copy names no file.
  r.target = copied.copied ? copied.target : std::string();
  r.status = PasteFileStatus(entry, copied.copied);
  return r;
}

}  // namespace zelvo
