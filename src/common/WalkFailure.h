#pragma once

#include <string>

// What went wrong in a walk or a paste, as a record: what was being done, the path(s), the
// system's error code and, for a refusal, why. zelvo-cli prints the record's English line
// (Text()); the window words the same record in Chinese (app/FailureWords.h).
namespace zelvo {

// The shape of a failure, which decides its sentence.
enum class FailureKind {
  None,             // nothing went wrong
  Action,           // "<action> '<path>' failed: <system's text for error>"
  Copy,             // "copying '<path>' into '<folder>' failed: <system's text for error>"
  CopyStopped,      // "copying '<path>' into '<folder>' stopped"
  Refused,          // "<action> '<path>' refused: <reason>"
  OtherFileSystem,  // "'<path>' is on another file system: left as it is"
};

// What was being done to the path.
enum class FailureAction { Reading, Opening, ReturningTo, Making, Deleting, Emptying, Copying, Trashing };

// Why a refusal refused; Other carries its reason only as text.
enum class RefusalKind {
  None,
  TargetInside,    // a folder copied into itself or into a folder inside it
  DotName,         // the last part of the path is "." or ".."
  FileSystemRoot,  // a file-system root, or the folder another file system is mounted on
  Home,            // the user's home folder or a folder above it
  Other,           // see Failure::refusalText
};

struct Failure {
  FailureKind kind = FailureKind::None;
  FailureAction action = FailureAction::Reading;
  std::string path;
  std::string folder;  // Copy and CopyStopped: the folder copied into
  int error = 0;       // Action and Copy: errno on POSIX, the Win32 code on Windows
  RefusalKind refusal = RefusalKind::None;
  std::string refusalText;  // Refused: the reason in words (the English line's)

  bool empty() const { return kind == FailureKind::None; }
  // The English line, as zelvo-cli prints it.
  std::string Text() const;
};

Failure ActionFailure(FailureAction action, const std::string& path, int error);
Failure CopyFailure(const std::string& source, const std::string& folder, int error);
Failure CopyStopped(const std::string& source, const std::string& folder);
Failure RefusalFailure(FailureAction action, const std::string& path, RefusalKind refusal,
                       const std::string& refusalText);
// A copy refused because `folder` lies inside the folder `source` (or is it).
Failure TargetInside(const std::string& source, const std::string& folder);
Failure OtherFileSystem(const std::string& path);

// Keeps the first failure of a run: `record` and its English line `line`, unless one is kept.
void KeepFirst(Failure& record, std::string& line, Failure failure);

}  // namespace zelvo
