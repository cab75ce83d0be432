/*
 * Moves one entry to the system trash once WhyNotDeletable raises no objection, turning the
 * platform's report into a TrashResult with a reason text; a success is logged with the trash
 * folder and the name the entry got there.
 */
#include "fileops/Trash.h"

#include "common/Deletable.h"
#include "common/Log.h"
#include "common/Text.h"
#include "common/WalkFailure.h"
#include "platform/Trash.h"

namespace zelvo {

TrashResult TrashEntry(const std::string& path) {
  TrashResult r;
  // A refused place never reaches MoveToTrash; the reason comes from the refusal record's text and
  // noTrash stays false.
  if (const Undeletable why = WhyNotDeletable(path); why != Undeletable::None) {
    r.reason = RefusalFailure(FailureAction::Trashing, path, RefusalKind::Other, UndeletableText(why)).Text();
    return r;
  }
  // Folder entries end in the separator; the path reaches MoveToTrash through
  // WithoutTrailingSeparators.
  const fs::TrashReport report = fs::MoveToTrash(WithoutTrailingSeparators(path));
  switch (report.outcome) {
    case fs::TrashOutcome::Trashed:
      r.trashed = true;
      r.where = report.trashFolder;
      ZELVO_LOG(FileOps, "trashed '" << path << "' into '" << report.trashFolder << "' as '"
                                     << report.trashedName << "'");
      break;
    // NoTrash is the only outcome that sets noTrash; NotFound and Failed fill only the reason.
    case fs::TrashOutcome::NoTrash:
      r.noTrash = true;
      r.reason = "no trash can take '" + path + "': " + report.detail;
      break;
    case fs::TrashOutcome::NotFound:
      r.reason = "trashing '" + path + "' failed: no such file or folder";
      break;
    case fs::TrashOutcome::Failed:
      r.reason = "trashing '" + path + "' failed: " + report.detail;
      break;
  }
  return r;
}

}  // namespace zelvo
