/*
 * Builds failure records and words them in English. Each factory fills only the fields that its
 * FailureKind's sentence uses, and Text() picks the sentence by kind, taking the verb from the
 * action and the system's wording from ErrorText. KeepFirst lets a run of operations report a
 * single failure: the first one passed in stays, together with its line.
 */
#include "common/WalkFailure.h"

#include "platform/Fs.h"

namespace zelvo {
namespace {

const char* ActionWord(FailureAction action) {
  switch (action) {
    case FailureAction::Reading:
      return "reading";
    case FailureAction::Opening:
      return "opening";
    case FailureAction::ReturningTo:
      return "returning to";
    case FailureAction::Making:
      return "making";
    case FailureAction::Deleting:
      return "deleting";
    case FailureAction::Emptying:
      return "emptying";
    case FailureAction::Copying:
      return "copying";
    case FailureAction::Trashing:
      return "trashing";
  }
  // Reached only for a value outside the enum's listed members, which no case of the switch
  // matches.
  return "handling";
}

}  // namespace

std::string Failure::Text() const {
  switch (kind) {
    case FailureKind::None:
      return {};
    case FailureKind::Action:
      return std::string(ActionWord(action)) + " '" + path + "' failed: " + fs::ErrorText(error);
    case FailureKind::Copy:
      return "copying '" + path + "' into '" + folder + "' failed: " + fs::ErrorText(error);
    case FailureKind::CopyStopped:
      return "copying '" + path + "' into '" + folder + "' stopped";
    case FailureKind::Refused:
      // A TargetInside refusal names both the source and the folder it would be copied into; every
      // other refusal names just the action and the path.
      if (refusal == RefusalKind::TargetInside)
        return "copying '" + path + "' into '" + folder + "' refused: " + refusalText;
      return std::string(ActionWord(action)) + " '" + path + "' refused: " + refusalText;
    case FailureKind::OtherFileSystem:
      return "'" + path + "' is on another file system: left as it is";
  }
  return {};
}

Failure ActionFailure(FailureAction action, const std::string& path, int error) {
  Failure f;
  f.kind = FailureKind::Action;
  f.action = action;
  f.path = path;
  f.error = error;
  return f;
}

Failure CopyFailure(const std::string& source, const std::string& folder, int error) {
  Failure f;
  f.kind = FailureKind::Copy;
  f.action = FailureAction::Copying;
  f.path = source;
  f.folder = folder;
  f.error = error;
  return f;
}

Failure CopyStopped(const std::string& source, const std::string& folder) {
  // Built through CopyFailure so that path, folder and action match a Copy failure; the zero error
  // is not used by the CopyStopped sentence.
  Failure f = CopyFailure(source, folder, 0);
  f.kind = FailureKind::CopyStopped;
  return f;
}

Failure RefusalFailure(FailureAction action, const std::string& path, RefusalKind refusal,
                       const std::string& refusalText) {
  Failure f;
  f.kind = FailureKind::Refused;
  f.action = action;
  f.path = path;
  f.refusal = refusal;
  f.refusalText = refusalText;
  return f;
}

Failure TargetInside(const std::string& source, const std::string& folder) {
  Failure f =
      RefusalFailure(FailureAction::Copying, source, RefusalKind::TargetInside, "the target lies inside it");
  f.folder = folder;
  return f;
}

Failure OtherFileSystem(const std::string& path) {
  Failure f;
  f.kind = FailureKind::OtherFileSystem;
  f.action = FailureAction::Deleting;
  f.path = path;
  return f;
}

void KeepFirst(Failure& record, std::string& line, Failure failure) {
  // A failure already kept in either slot blocks the new one. A None failure gives an empty line
  // and leaves record empty, so a later real failure is still kept.
  if (!record.empty() || !line.empty()) return;
  line = failure.Text();
  record = std::move(failure);
}

}  // namespace zelvo
