#pragma once

#include <string>

#include "platform/Fs.h"

// Renaming an entry of a listed folder and making a new folder in it: both act relative to the
// folder held open, never replace anything, and rename only the entry the user chose.
namespace zelvo {

// What is wrong with a name typed for an entry.
enum class NameProblem {
  None,
  Empty,      // nothing but blanks
  DotName,    // "." or ".."
  Separator,  // holds a separator ("/", on Windows also "\")
  Forbidden,  // holds a character the platform does not allow in names (Windows: : * ? " < > |)
};
NameProblem CheckEntryName(const std::string& name);

// The entry as the window saw it when the user started acting on it: the identity of the folder
// and of the entry itself (a link's own identity).
struct SeenEntry {
  fs::FileId folder;
  fs::FileId entry;
};
// What the entry `name` of `folder` is now. False when there is none (LastError() tells why).
bool SeeEntry(const std::string& folder, const std::string& name, SeenEntry& out);

enum class EntryChange {
  Done,
  BadName,    // the new name is refused (problem tells why); nothing was touched
  Changed,    // the folder or the entry is gone or no longer the one seen: nothing was renamed
  NameTaken,  // something of the new name exists; it was left as it was
  Failed,     // the system refused (error tells why)
};

struct EntryChangeResult {
  EntryChange outcome = EntryChange::Failed;
  NameProblem problem = NameProblem::None;
  int error = 0;     // the system's error code for Failed
  std::string name;  // the entry's name afterwards (the new folder's name for MakeNewFolder)
};

// Renames the entry `name` of `folder` to `newName` in the same folder, but only while the
// folder and the entry are those of `seen`. A new name equal to the old one changes nothing.
EntryChangeResult RenameEntry(const std::string& folder, const SeenEntry& seen, const std::string& name,
                              const std::string& newName);

// The name of the `number`-th new folder: "新建文件夹" for 1, then "新建文件夹 (2)", ...
std::string NewFolderName(unsigned number);
// Makes a new folder in `folder` under the first free name of NewFolderName's series.
EntryChangeResult MakeNewFolder(const std::string& folder);

}  // namespace zelvo
