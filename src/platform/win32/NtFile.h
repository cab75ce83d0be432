#pragma once

// Entries addressed relative to a folder held open: the native calls that take a folder handle
// and a name instead of a path, and what an open handle tells about the entry it names.
// Windows only. Every failing call sets the thread's last error (a Win32 code).
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/win32/WinText.h"

namespace zelvo::win {

// Opens the entry `name` (one name, no separator) of the open folder `folder`, as it is: the
// name is taken exactly (case, trailing dots and blanks) and a link of any kind is opened
// itself, never followed, where the system honours that (with `followLink`, the place the link
// stands for is opened). `disposition` is FILE_OPEN or FILE_CREATE; `options` adds
// FILE_DIRECTORY_FILE, FILE_NON_DIRECTORY_FILE and the like. SYNCHRONIZE is always added to
// `access`. An invalid handle on failure.
HANDLE OpenIn(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG disposition, ULONG options,
              ULONG attributes = FILE_ATTRIBUTE_NORMAL, bool followLink = false);

// Gives the open entry `file` the name `name` in the open folder `folder`. Never replaces an
// existing entry: fails with ERROR_ALREADY_EXISTS instead.
bool RenameIn(HANDLE file, HANDLE folder, const std::wstring& name);

// Marks the open entry for deletion (or takes the mark back): it goes when its last handle is
// closed. An empty folder, a file or a link itself; a folder with entries is refused.
bool MarkForDeletion(HANDLE file, bool on = true);

// The path of the open entry within its volume ("\Users\u\x"), as the system resolved it when
// the entry was opened. False when the system cannot tell.
bool NameOf(HANDLE file, std::wstring& out);

// What an open handle tells about its entry.
struct HandleFacts {
  DWORD attributes = 0;  // reparse points that are not links shown as the entries they are
  uint64_t volume = 0;   // volume serial number
  uint64_t index = 0;    // file index within the volume
  uint64_t size = 0;
  FILETIME written{};

  bool IsLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
  bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !IsLink(); }
};
bool FactsOf(HANDLE file, HandleFacts& out);

// True when the system opens a link's target even when told to open the link itself (Wine with
// the host's symbolic links). There, only the name an opened handle resolved to tells a link
// from the entry it points at.
bool SystemFollowsLinks();

}  // namespace zelvo::win
