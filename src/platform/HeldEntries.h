#pragma once

#include <memory>
#include <string>

#include "platform/Fs.h"

// Renaming, moving and making entries relative to folders held open by handle: the file pane's
// rename, new folder and move. The folders are opened once; the entries are named relative to
// them and checked to be the very entries the caller saw, never followed through a link.
namespace zelvo::fs {

class HeldDir {
 public:
  HeldDir();
  ~HeldDir();
  HeldDir(const HeldDir&) = delete;
  HeldDir& operator=(const HeldDir&) = delete;

  // Opens the folder at `path` (with or without a trailing separator). Links on the way, the
  // last one included, are followed: this is the folder the caller named.
  bool Open(const std::string& path);
  bool IsOpen() const;
  // errno or GetLastError() of the last failure; 0 when none.
  int ErrorCode() const;
  // The identity of the folder itself.
  const FileId& Id() const;

  // The identity and kind of the entry `name`, never following a link (a link reports
  // EntryType::Link and its own identity). False when there is no such entry.
  bool EntryId(const std::string& name, FileId& id, EntryType& type) const;
  // Creates the sub-folder `name`; fails (kErrorExists) when anything of that name exists.
  bool MakeFolder(const std::string& name);

  struct Impl;
  Impl& Native() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

enum class HeldRename {
  Done,
  NotTheSame,   // the entry is gone or is no longer the one of `id` (nothing was renamed)
  NameTaken,    // something of the new name exists (it was left as it was)
  OtherVolume,  // the target folder lies on another file system: a rename cannot move it there
  IntoItself,   // a folder would go into itself or a folder inside it
  Failed,       // the system refused (LastError() tells why)
};

// Gives the entry `name` of `from` the name `newName` in `to` (which may be `from` itself), but
// only while it is still the entry `id` (a link is renamed as the link it is). Never replaces an
// existing entry. POSIX has no rename by handle: the entry is checked just before and just after
// the rename, and one that was swapped in between is put back under its old name.
HeldRename RenameHeldEntry(const HeldDir& from, const std::string& name, const FileId& id, const HeldDir& to,
                           const std::string& newName);

}  // namespace zelvo::fs
