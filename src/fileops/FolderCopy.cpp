#include "fileops/FolderCopy.h"

#include "common/ProgressAdapter.h"
#include "common/Text.h"
#include "common/WalkFailure.h"
#include "fileops/PathParts.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

class Copier {
 public:
  // `made` is the folder the copy goes into: should the source tree reach it by a way the check
  // before the paste could not see (a bind mount, a folder moved meanwhile), the walk does not
  // descend into its own copy.
  Copier(const fs::FileId& made, TreeCopyReport& report, Progress* progress)
      : made_(made), report_(report), progress_(progress), adapter_(progress) {}

  // Copies what `source` holds into `target`, `depth` levels below the pasted folder. False when
  // the whole copy is to end (a stop, or a folder that could not be taken up again).
  bool Contents(fs::WalkFolder& source, fs::WalkFolder& target, int depth) {
    while (NextEntry(source, progress_, report_.stopped)) {
      const std::string name = source.Name();
      switch (source.Kind()) {
        case fs::EntryType::Directory:
          if (!Subfolder(source, target, name, depth)) return false;
          break;
        case fs::EntryType::Link:
          if (!source.CopyLinkTo(name, target)) {
            report_.skippedLinks.push_back(fs::JoinPath(source.Path(), name));
            Note(CopyFailure(fs::JoinPath(source.Path(), name), target.Path(), fs::LastError()));
          }
          break;
        case fs::EntryType::File:
          if (!File(source, target, name)) return false;
          break;
        default:
          ++report_.failedFiles;
          Note(CopyFailure(fs::JoinPath(source.Path(), name), target.Path(), fs::kErrorNotRegular));
          break;
      }
    }
    if (report_.stopped) return false;
    if (source.ErrorCode() != 0) {
      ++report_.unreadableFolders;
      Note(ActionFailure(FailureAction::Reading, source.Path(), source.ErrorCode()));
    }
    return true;
  }

 private:
  bool File(fs::WalkFolder& source, fs::WalkFolder& target, const std::string& name) {
    const fs::CopyOutcome outcome = source.CopyFileTo(
        name, target, [&name](unsigned attempt) { return attempt == 0 ? name : std::string(); },
        adapter_.Sink());
    switch (outcome) {
      case fs::CopyOutcome::Done:
        return true;
      case fs::CopyOutcome::Stopped:
        report_.stopped = true;
        return false;
      case fs::CopyOutcome::NameTaken:
        // A file that already exists at the target is left as it is.
        ++report_.failedFiles;
        Note(CopyFailure(fs::JoinPath(source.Path(), name), target.Path(), fs::kErrorExists));
        return true;
      case fs::CopyOutcome::Failed:
        break;
    }
    ++report_.failedFiles;
    Note(CopyFailure(fs::JoinPath(source.Path(), name), target.Path(), fs::LastError()));
    return true;
  }

  bool Subfolder(fs::WalkFolder& source, fs::WalkFolder& target, const std::string& name, int depth) {
    // An existing folder of that name is used as it is; a file or link of that name makes the
    // sub-folder's copy fail (the new folder is opened without following a link).
    target.CreateSubfolder(name);
    fs::WalkFolder subTarget;
    if (!subTarget.OpenChild(target, name)) {
      ++report_.failedFolders;
      Note(ActionFailure(FailureAction::Making, fs::JoinPath(target.Path(), name), subTarget.ErrorCode()));
      return true;
    }
    fs::WalkFolder subSource;
    if (!subSource.OpenChild(source, name)) {
      ++report_.unreadableFolders;
      Note(ActionFailure(FailureAction::Reading, fs::JoinPath(source.Path(), name), subSource.ErrorCode()));
      return true;
    }
    fs::FileId id;
    if (subSource.Id(id) && id == made_) {
      ++report_.skippedSelf;
      return true;
    }
    const bool held = depth < fs::kWalkHeldLevels;
    if (!held) {
      source.Suspend();
      target.Suspend();
    }
    const bool goOn = Contents(subSource, subTarget, depth + 1);
    if (!held) {
      if (!source.Resume(subSource)) {
        Note(ActionFailure(FailureAction::ReturningTo, source.Path(), source.ErrorCode()));
        ++report_.unreadableFolders;
        return false;
      }
      if (!target.Resume(subTarget)) {
        Note(ActionFailure(FailureAction::ReturningTo, target.Path(), target.ErrorCode()));
        ++report_.failedFolders;
        return false;
      }
    }
    return goOn;
  }

  void Note(Failure failure) { KeepFirst(report_.failure, report_.reason, std::move(failure)); }

  const fs::FileId made_;
  TreeCopyReport& report_;
  Progress* progress_;
  ProgressAdapter adapter_;
};

}  // namespace

void CopyFolderTree(const std::string& source, const std::string& target, TreeCopyReport& report,
                    Progress* progress) {
  fs::WalkFolder from;
  if (!from.Open(WithoutTrailingSeparators(source))) {  // nothing is created
    ++report.unreadableFolders;
    KeepFirst(report.failure, report.reason, ActionFailure(FailureAction::Reading, source, from.ErrorCode()));
    return;
  }
  const std::string to = WithoutTrailingSeparators(target);
  fs::CreateDirectories(to);
  fs::WalkFolder into;
  fs::FileId made;
  if (!into.Open(to) || !into.Id(made)) {
    ++report.failedFolders;
    KeepFirst(report.failure, report.reason, ActionFailure(FailureAction::Making, to, into.ErrorCode()));
    return;
  }
  Copier(made, report, progress).Contents(from, into, 1);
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

FolderPasteResult PasteFolder(const std::string& source, const std::string& targetFolder,
                              Progress* progress) {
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
    KeepFirst(result.report.failure, result.report.reason,
              ActionFailure(FailureAction::Reading, from, sourceFolder.ErrorCode()));
    return result;
  }
  fs::WalkFolder into;
  if (!into.Open(WithoutTrailingSeparators(targetFolder))) {
    result.status = FolderPasteStatus::TargetUnavailable;
    KeepFirst(result.report.failure, result.report.reason, CopyFailure(from, targetFolder, into.ErrorCode()));
    return result;
  }
  // The name is claimed by making the folder: an existing folder is never merged into.
  const std::string name = NamePart(from);
  std::string claimed;
  for (unsigned number = 0;; ++number) {
    const std::string candidate = NumberedName(name, number);
    if (into.CreateSubfolder(candidate)) {
      claimed = candidate;
      break;
    }
    const int error = fs::LastError();
    fs::EntryType kind = fs::EntryType::Unknown;
    if (!into.KindOf(candidate, kind) || kind != fs::EntryType::Directory || number == ~0u) {
      result.status = FolderPasteStatus::TargetUnavailable;
      KeepFirst(result.report.failure, result.report.reason, CopyFailure(from, targetFolder, error));
      return result;
    }
  }
  result.target = fs::JoinPath(targetFolder, claimed) + kPathSep;
  fs::WalkFolder made;
  fs::FileId madeId;
  // What was just made is opened without following a link, so a link put in its place meanwhile
  // leads nowhere.
  if (!made.OpenChild(into, claimed) || !made.Id(madeId)) {
    result.status = FolderPasteStatus::TargetUnavailable;
    KeepFirst(result.report.failure, result.report.reason,
              ActionFailure(FailureAction::Making, fs::JoinPath(targetFolder, claimed), made.ErrorCode()));
    return result;
  }
  Copier(madeId, result.report, progress).Contents(sourceFolder, made, 1);
  result.status = result.report.stopped ? FolderPasteStatus::Stopped : FolderPasteStatus::Pasted;
  return result;
}

}  // namespace zelvo
