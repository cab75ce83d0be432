/*
 * Copies one file into the folder holding `base`, under base's own name or a numbered one, through
 * handles opened on both holding folders. It folds the outcome into a FileCopyResult whose first
 * failure keeps its English line.
 */
#include "fileops/FileCopy.h"

#include "common/ProgressAdapter.h"
#include "common/WalkFailure.h"
#include "fileops/PathParts.h"
#include "platform/Fs.h"

namespace zelvo {

FileCopyResult CopyFileToFreeName(const std::string& source, const std::string& base, Progress* progress) {
  FileCopyResult result;
  const std::string into = FolderPart(base);
  auto fail = [&](int error) {
    KeepFirst(result.failure, result.reason, CopyFailure(source, into, error));
    return result;
  };
  fs::WalkFolder from;
  std::string sourceName;
  // If either holder cannot be opened, the copy ends before any progress is reported, with that
  // handle's error code.
  if (!from.OpenHolderOf(source, sourceName)) return fail(from.ErrorCode());
  fs::WalkFolder to;
  std::string baseName;
  if (!to.OpenHolderOf(base, baseName)) return fail(to.ErrorCode());
  if (progress) progress->Item(source);
  ProgressAdapter adapter(progress);
  std::string made;
  const fs::CopyOutcome outcome = from.CopyFileTo(
      sourceName, to,
      [&baseName](unsigned attempt) {
        return attempt == ~0u ? std::string() : NumberedName(baseName, attempt);
      },
      adapter.Sink(), /*followLink=*/true, &made);
  switch (outcome) {
    case fs::CopyOutcome::Done:
      result.copied = true;
      // The target is built from the name the copy actually made, which may be a numbered one
      // rather than base's.
      result.target = fs::JoinPath(into, made);
      return result;
    case fs::CopyOutcome::Stopped:
      result.stopped = true;
      KeepFirst(result.failure, result.reason, CopyStopped(source, into));
      return result;
    case fs::CopyOutcome::NameTaken:
      // NameTaken is reported as a Copy failure carrying kErrorIsFolder.
      return fail(fs::kErrorIsFolder);
    case fs::CopyOutcome::Failed:
      break;
  }
  return fail(fs::LastError());
}

}  // namespace zelvo
