#include "fileops/FolderCopy.h"

#include <memory>

#include "common/ProgressAdapter.h"
#include "common/Text.h"
#include "common/WalkFailure.h"
#include "fileops/PathParts.h"
#include "fileops/PathTrail.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

class Copier {
 public:
  // `made` is the folder the copy goes into: should the source tree reach it by a way the check
  // before the paste could not see (a bind mount, a folder moved meanwhile), the walk does not
  // descend into its own copy.
  Copier(const fs::FileId& made, const std::string& sourcePath, const std::string& targetPath,
         TreeCopyReport& report, Progress* progress)
      : made_(made),
        from_(sourcePath),
        to_(targetPath),
        report_(report),
        progress_(progress),
        adapter_(progress) {}

  // Copies what `source` holds into `target`, at every depth. The way down is kept on a stack of
  // its own, not on the machine's.
  void Run(fs::WalkFolder& source, fs::WalkFolder& target) {
    levels_.push_back({&source, &target, nullptr, nullptr, 0, 0});
    while (!levels_.empty()) {
      Level& level = levels_.back();
      fs::WalkFolder& from = *level.source;
      fs::WalkFolder& into = *level.target;
      if (!Next(from)) {
        if (report_.stopped) return;
        if (from.ErrorCode() != 0) {
          ++report_.unreadableFolders;
          Note(ActionFailure(FailureAction::Reading, from_.Here(), from.ErrorCode()));
        }
        if (!Leave()) return;
        continue;
      }
      const std::string name = from.Name();
      switch (from.Kind()) {
        case fs::EntryType::Directory:
          Enter(from, into, name);
          break;
        case fs::EntryType::Link:
          if (!from.CopyLinkTo(name, into)) {
            const int error = fs::LastError();
            report_.skippedLinks.push_back(from_.Of(name));
            Note(CopyFailure(from_.Of(name), to_.Here(), error));
          }
          break;
        case fs::EntryType::File:
          if (!File(from, into, name)) return;
          break;
        default:
          ++report_.failedFiles;
          Note(CopyFailure(from_.Of(name), to_.Here(), fs::kErrorNotRegular));
          break;
      }
    }
  }

 private:
  struct Level {
    fs::WalkFolder* source;
    fs::WalkFolder* target;
    std::unique_ptr<fs::WalkFolder> ownedSource;  // null for the top, which the caller holds
    std::unique_ptr<fs::WalkFolder> ownedTarget;
    std::size_t sourceMark;  // where the trails go back to when it is left
    std::size_t targetMark;
  };

  // The next entry of `folder`, unless the progress asks to stop first.
  bool Next(fs::WalkFolder& folder) {
    if (!folder.Next()) return false;
    if (!progress_) return true;
    if (progress_->StopRequested()) {
      report_.stopped = true;
      return false;
    }
    const std::size_t mark = from_.Down(folder.Name());
    progress_->Item(from_.Here());
    from_.Up(mark);
    return true;
  }

  // False when the whole copy is to end (a stop).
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
        Note(CopyFailure(from_.Of(name), to_.Here(), fs::kErrorExists));
        return true;
      case fs::CopyOutcome::Failed:
        break;
    }
    const int error = fs::LastError();
    ++report_.failedFiles;
    Note(CopyFailure(from_.Of(name), to_.Here(), error));
    return true;
  }

  void Enter(fs::WalkFolder& source, fs::WalkFolder& target, const std::string& name) {
    // An existing folder of that name is used as it is; a file or link of that name makes the
    // sub-folder's copy fail (the new folder is opened without following a link).
    target.CreateSubfolder(name);
    auto subTarget = std::make_unique<fs::WalkFolder>();
    if (!subTarget->OpenChildUnnamed(target, name)) {
      ++report_.failedFolders;
      Note(ActionFailure(FailureAction::Making, to_.Of(name), subTarget->ErrorCode()));
      return;
    }
    auto subSource = std::make_unique<fs::WalkFolder>();
    if (!subSource->OpenChildUnnamed(source, name)) {
      ++report_.unreadableFolders;
      Note(ActionFailure(FailureAction::Reading, from_.Of(name), subSource->ErrorCode()));
      return;
    }
    fs::FileId id;
    if (subSource->Id(id) && id == made_) {
      ++report_.skippedSelf;
      return;
    }
    if (levels_.size() >= static_cast<std::size_t>(fs::kWalkHeldLevels)) {
      source.Suspend();
      target.Suspend();
    }
    fs::WalkFolder* from = subSource.get();
    fs::WalkFolder* into = subTarget.get();
    levels_.push_back(
        {from, into, std::move(subSource), std::move(subTarget), from_.Down(name), to_.Down(name)});
  }

  // Leaves the folder pair on top of the stack, whose entries are done. False when the copy
  // cannot go on (a folder could not be taken up again).
  bool Leave() {
    Level done = std::move(levels_.back());
    levels_.pop_back();
    if (levels_.empty()) return true;
    from_.Up(done.sourceMark);
    to_.Up(done.targetMark);
    Level& up = levels_.back();
    if (up.source->IsSuspended() && !up.source->Resume(*done.source)) {
      Note(ActionFailure(FailureAction::ReturningTo, from_.Here(), up.source->ErrorCode()));
      ++report_.unreadableFolders;
      return false;
    }
    if (up.target->IsSuspended() && !up.target->Resume(*done.target)) {
      Note(ActionFailure(FailureAction::ReturningTo, to_.Here(), up.target->ErrorCode()));
      ++report_.failedFolders;
      return false;
    }
    return true;
  }

  void Note(Failure failure) { KeepFirst(report_.failure, report_.reason, std::move(failure)); }

  const fs::FileId made_;
  PathTrail from_;
  PathTrail to_;
  TreeCopyReport& report_;
  Progress* progress_;
  ProgressAdapter adapter_;
  std::vector<Level> levels_;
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
  Copier(made, WithoutTrailingSeparators(source), to, report, progress).Run(from, into);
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
  Copier(madeId, from, fs::JoinPath(targetFolder, claimed), result.report, progress).Run(sourceFolder, made);
  result.status = result.report.stopped ? FolderPasteStatus::Stopped : FolderPasteStatus::Pasted;
  return result;
}

}  // namespace zelvo
