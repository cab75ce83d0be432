#include "fileops/MoveEntry.h"

#include "common/ProgressAdapter.h"
#include "common/Text.h"
#include "common/WalkFailure.h"
#include "fileops/FolderCopy.h"
#include "fileops/FolderDelete.h"
#include "fileops/PathParts.h"
#include "platform/Fs.h"
#include "platform/HeldEntries.h"

namespace zelvo {
namespace {

std::string MoveRefused(const std::string& source, const std::string& folder, const std::string& why) {
  return "moving '" + source + "' into '" + folder + "' refused: " + why;
}

std::string MoveFailed(const std::string& source, const std::string& folder, int error) {
  return "moving '" + source + "' into '" + folder + "' failed: " + fs::ErrorText(error);
}

// The copy half of a move between file systems of a file or link: the entry `name` of the
// source's folder becomes an entry of the same name in the target folder, complete or not at all.
MoveResult CopyPlainEntry(const std::string& source, const fs::FileId& holderId,
                          const std::string& targetFolder, const std::string& name, fs::EntryType type,
                          Progress* progress) {
  MoveResult r;
  fs::WalkFolder from;
  std::string sourceName;
  fs::WalkFolder into;
  if (!from.OpenHolderOf(source, sourceName) || !into.Open(WithoutTrailingSeparators(targetFolder))) {
    r.outcome = MoveOutcome::Failed;
    r.error = from.IsOpen() ? into.ErrorCode() : from.ErrorCode();
    r.reason = MoveFailed(source, targetFolder, r.error);
    return r;
  }
  // The folder opened again for the copy must be the one whose entry was looked at.
  fs::FileId fromId;
  if (!from.Id(fromId) || !(fromId == holderId)) {
    r.outcome = MoveOutcome::Changed;
    r.reason = MoveRefused(source, targetFolder, "its folder changed since it was cut");
    return r;
  }
  if (type == fs::EntryType::Link) {
    if (into.KindOf(name, type)) {
      r.outcome = MoveOutcome::NameTaken;
      r.reason = MoveRefused(source, targetFolder, "the name is taken there");
    } else if (!from.CopyLinkTo(name, into)) {
      r.outcome = MoveOutcome::CopyFailed;
      r.error = fs::LastError();
      r.reason = MoveFailed(source, targetFolder, r.error);
    } else {
      r.outcome = MoveOutcome::Moved;
    }
    return r;
  }
  ProgressAdapter adapter(progress);
  const fs::CopyOutcome copied = from.CopyFileTo(
      name, into, [&name](unsigned attempt) { return attempt == 0 ? name : std::string(); }, adapter.Sink());
  switch (copied) {
    case fs::CopyOutcome::Done:
      r.outcome = MoveOutcome::Moved;
      return r;
    case fs::CopyOutcome::Stopped:
      r.outcome = MoveOutcome::Stopped;
      r.reason = "moving '" + source + "' into '" + targetFolder + "' stopped";
      return r;
    case fs::CopyOutcome::NameTaken:
      r.outcome = MoveOutcome::NameTaken;
      r.reason = MoveRefused(source, targetFolder, "the name is taken there");
      return r;
    case fs::CopyOutcome::Failed:
      break;
  }
  r.error = fs::LastError();
  // A copy given no free name (the series here holds one name) is a name taken.
  if (r.error == fs::kErrorExists) {
    r.outcome = MoveOutcome::NameTaken;
    r.reason = MoveRefused(source, targetFolder, "the name is taken there");
    return r;
  }
  r.outcome = MoveOutcome::CopyFailed;
  r.reason = MoveFailed(source, targetFolder, r.error);
  return r;
}

// The copy half of a move between file systems of a folder: the target folder is claimed under
// the same name (never merged into) and the tree copied into it.
MoveResult CopyFolderEntry(const std::string& source, fs::HeldDir& into, const std::string& targetFolder,
                           const std::string& name, Progress* progress) {
  MoveResult r;
  if (!into.MakeFolder(name)) {
    r.error = into.ErrorCode();
    const bool taken = r.error == fs::kErrorExists
#ifdef _WIN32
                       || r.error == ERROR_ALREADY_EXISTS
#endif
        ;
    r.outcome = taken ? MoveOutcome::NameTaken : MoveOutcome::Failed;
    r.reason = taken ? MoveRefused(source, targetFolder, "the name is taken there")
                     : MoveFailed(source, targetFolder, r.error);
    return r;
  }
  TreeCopyReport report;
  CopyFolderTree(source, fs::JoinPath(targetFolder, name), report, progress);
  if (report.Complete()) {
    r.outcome = MoveOutcome::Moved;
    return r;
  }
  r.copyLeft = true;
  r.outcome = report.stopped ? MoveOutcome::Stopped : MoveOutcome::CopyFailed;
  r.reason = report.stopped ? "moving '" + source + "' into '" + targetFolder + "' stopped"
             : report.reason.empty()
                 ? "moving '" + source + "' into '" + targetFolder + "' failed: the copy is not complete"
                 : report.reason;
  return r;
}

}  // namespace

MoveResult MoveEntry(const std::string& entry, const std::string& targetFolder, Progress* progress) {
  MoveResult r;
  if (!fs::IsAbsolute(entry) || !fs::IsAbsolute(targetFolder)) return r;
  const bool asFolder = entry.back() == kPathSep;
  const std::string source = WithoutTrailingSeparators(entry);
  const std::string name = NamePart(source);
  if (name.empty()) return r;

  fs::HeldDir from;
  if (!from.Open(FolderPart(source))) return r;
  fs::FileId id;
  fs::EntryType type;
  if (!from.EntryId(name, id, type)) return r;
  // The copy list tells a folder from a file; an entry that changed its kind since is not the
  // one that was cut. A link is moved as the link it is, however it was written.
  const bool isFolder = type == fs::EntryType::Directory;
  if (type != fs::EntryType::Link && asFolder != isFolder) return r;

  r.target = fs::JoinPath(targetFolder, name) + (asFolder ? std::string(1, kPathSep) : std::string());
  fs::HeldDir into;
  if (!into.Open(targetFolder)) {
    r.outcome = MoveOutcome::Failed;
    r.error = into.ErrorCode();
    r.reason = MoveFailed(source, targetFolder, r.error);
    return r;
  }
  if (into.Id() == from.Id()) {
    r.outcome = MoveOutcome::SameFolder;
    r.reason = MoveRefused(source, targetFolder, "it already lies there");
    return r;
  }
  if (isFolder && IsSameOrInside(targetFolder, source)) {
    r.outcome = MoveOutcome::IntoItself;
    r.reason = MoveRefused(source, targetFolder, "the target lies inside it");
    return r;
  }
  if (progress) {
    if (progress->StopRequested()) {
      r.outcome = MoveOutcome::Stopped;
      r.reason = "moving '" + source + "' into '" + targetFolder + "' stopped";
      return r;
    }
    progress->Item(source);
  }

  switch (fs::RenameHeldEntry(from, name, id, into, name)) {
    case fs::HeldRename::Done:
      r.outcome = MoveOutcome::Moved;
      r.renamed = true;
      return r;
    case fs::HeldRename::NameTaken:
      r.outcome = MoveOutcome::NameTaken;
      r.reason = MoveRefused(source, targetFolder, "the name is taken there");
      return r;
    case fs::HeldRename::NotTheSame:
      r.outcome = MoveOutcome::Changed;
      r.reason = MoveRefused(source, targetFolder, "it changed since it was cut");
      return r;
    case fs::HeldRename::IntoItself:
      r.outcome = MoveOutcome::IntoItself;
      r.reason = MoveRefused(source, targetFolder, "the target lies inside it");
      return r;
    case fs::HeldRename::Failed:
      r.outcome = MoveOutcome::Failed;
      r.error = fs::LastError();
      r.reason = MoveFailed(source, targetFolder, r.error);
      return r;
    case fs::HeldRename::OtherVolume:
      break;
  }

  // Another file system: copy, then remove the source only once its copy is complete.
  if (type == fs::EntryType::Unknown) {
    r.outcome = MoveOutcome::Failed;
    r.error = fs::kErrorNotRegular;
    r.reason = MoveFailed(source, targetFolder, r.error);
    return r;
  }
  // A folder's tree is copied by its path: that path must still lead to the folder looked at.
  fs::FileId reached;
  if (isFolder && (!fs::GetFileId(source, reached) || !(reached == id))) {
    r.outcome = MoveOutcome::Changed;
    r.reason = MoveRefused(source, targetFolder, "it changed since it was cut");
    return r;
  }
  MoveResult copied = isFolder ? CopyFolderEntry(source, into, targetFolder, name, progress)
                               : CopyPlainEntry(source, from.Id(), targetFolder, name, type, progress);
  copied.target = r.target;
  if (copied.outcome != MoveOutcome::Moved) return copied;

  // The source is removed only while it is still the entry that was copied. A folder replaced
  // while its tree was copied may have given the copy another tree: that copy goes again.
  fs::FileId now;
  fs::EntryType nowType;
  if (!from.EntryId(name, now, nowType) || !(now == id) ||
      (isFolder && nowType != fs::EntryType::Directory)) {
    copied.outcome = MoveOutcome::SourceKept;
    copied.reason = "moving '" + source + "': copied into '" + targetFolder +
                    "', but the source changed meanwhile and was left as it is";
    if (isFolder) {
      const DeleteResult undone = DeleteFolderTree(fs::JoinPath(targetFolder, name));
      copied.outcome = MoveOutcome::Changed;
      copied.reason =
          MoveRefused(source, targetFolder, "it changed while it was copied") +
          (undone.gone ? "; the copy was removed" : "; the copy could not be removed: " + undone.reason);
    }
    return copied;
  }
  const DeleteResult removed = isFolder ? DeleteFolderTree(source) : DeleteListedFile(source);
  if (!removed.gone) {
    copied.outcome = MoveOutcome::SourceKept;
    copied.reason = "moving '" + source + "': copied into '" + targetFolder +
                    "', but the source could not be removed: " + removed.reason;
  }
  return copied;
}

}  // namespace zelvo
