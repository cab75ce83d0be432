#pragma once

// A folder held open by handle, and everything done to its entries through that handle: each
// entry is opened relative to the folder, as itself (never through a link), and checked to be
// the folder's own entry before anything is done to it. Windows only.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Fs.h"
#include "platform/win32/NtFile.h"
#include "platform/win32/WinText.h"

namespace zelvo::win {

// The Win32 code for "the entry is a link (or was swapped for one) and is not followed"
// (fs::kErrorIsLink). The system's own text for it: "The create operation stopped after reaching
// a symbolic link."
inline constexpr DWORD kStoppedOnLink = 681;
static_assert(fs::kErrorIsLink == static_cast<int>(kStoppedOnLink));

class HeldFolder {
 public:
  HeldFolder() = default;
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  // Opens the folder at `exactPath` (see ExactPath). A final link is followed: this is the folder
  // the caller named.
  bool Open(const std::wstring& exactPath);
  // Opens the sub-folder `name` of `parent`; fails for a link (kStoppedOnLink) or a file
  // (ERROR_DIRECTORY).
  bool OpenChild(const HeldFolder& parent, const std::wstring& name);
  void Close();
  bool IsOpen() const { return handle_.Valid(); }
  HANDLE Get() const { return handle_.Get(); }
  // What the folder's handle told when it was opened (identity, volume).
  const HandleFacts& Facts() const { return facts_; }

  // Opens the entry `name` as itself, with FILE_READ_ATTRIBUTES added to `access` and `options`
  // passed to the system (FILE_DIRECTORY_FILE and the like). It must be this folder's own entry:
  // where the system followed a link though told not to, the handle names another place, and the
  // call fails with kStoppedOnLink. `facts` tells what the entry is (a link, a folder, ...).
  bool OpenEntry(const std::wstring& name, ACCESS_MASK access, ULONG options, UniqueHandle& out,
                 HandleFacts& facts) const;

  // What the entry `name` is, never following a link: a link is one that its handle shows as
  // one, or that the system followed (the handle opened names another place). False (with the
  // system's error) when there is no such entry or it cannot be opened.
  bool KindOf(const std::wstring& name, fs::EntryType& out) const;
  // The details of the entry `name` itself. For a link that the system follows, those of the
  // place it stands for, with the reparse-point attribute and a size of 0.
  bool StatEntry(const std::wstring& name, HandleFacts& out) const;

  // Deletes the file or link `name` (its target untouched). A folder or a read-only file is
  // refused with ERROR_ACCESS_DENIED, as the system's own file deletion does.
  bool DeleteEntry(const std::wstring& name) const;
  // Removes the empty sub-folder `name` (not a link: ERROR_DIRECTORY).
  bool RemoveSubfolder(const std::wstring& name) const;
  // Creates the sub-folder `name`; fails when anything of that name exists.
  bool CreateSubfolder(const std::wstring& name) const;
  // Sets the attribute bits `mask` of the entry `name` to those of `values`; the others stay.
  // The change is made through the entry's own handle, and only when the entry is still of the
  // kind `expected` (a link, a folder, or anything else for File and Unknown); otherwise it is
  // left as it is and the call fails with kStoppedOnLink, ERROR_ACCESS_DENIED (now a folder) or
  // ERROR_DIRECTORY (no longer a folder).
  bool ChangeAttributes(const std::wstring& name, DWORD mask, DWORD values, fs::EntryType expected) const;
  // The same for whatever the entry is (a link itself, never what it points at).
  bool ChangeAttributes(const std::wstring& name, DWORD mask, DWORD values) const;
  // Copies the plain file `name` into the folder `target`: the data goes to a new file of a
  // temporary name there, which gets the source's last-write time and attributes and then takes
  // the first name of `names` (attempt 0, 1, ...; "" when none is left) that is free, never
  // replacing anything; a name taken by a folder ends the copy (NameTaken). With `followLink` a
  // link is copied as the file it stands for. `progress` (may be null) hears of every chunk and is
  // asked after it whether to stop. Whatever the outcome but Done, nothing is left behind; on
  // Failed the thread's last error tells why. The name taken goes to `made` (when not null).
  fs::CopyOutcome CopyFileTo(const std::wstring& name, const HeldFolder& target,
                             const std::function<std::wstring(unsigned)>& names, fs::ProgressSink* progress,
                             bool followLink, std::wstring* made) const;
  // Recreates the link `name` in `target` under the same name, with the same stored data. Fails
  // (leaving nothing) where the system refuses to make it.
  bool CopyLinkTo(const std::wstring& name, const HeldFolder& target) const;

 private:
  // The folder's own name within its volume, asked once; null when the system cannot tell.
  const std::wstring* OwnName() const;
  // True when `entry` (opened relative to this folder as `name`, with the file index `index`) is
  // this folder's entry `name`. The folder's listing position is reset where it has to be read.
  // `unnamed` tells that the system could not name the entry (or the folder).
  bool Names(HANDLE entry, uint64_t index, const std::wstring& name, bool& unnamed) const;
  // ChangeAttributes, with the kind the entry must have (null: any).
  bool ChangeAttributesOf(const std::wstring& name, DWORD mask, DWORD values,
                          const fs::EntryType* expected) const;

  UniqueHandle handle_;
  HandleFacts facts_;
  mutable std::wstring ownName_;
  mutable int ownNameState_ = 0;  // 0 not asked yet, 1 known, -1 unknown
};

}  // namespace zelvo::win
