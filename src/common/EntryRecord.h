#pragma once

#include <cstdint>
#include <string>

#include "platform/Fs.h"

// What a walk of the file system found about one entry. The window's text lines (scan lines,
// found-file lines) are formatted from these records; zelvo-cli prints them directly, with exact
// sizes and times to the second.
namespace zelvo {

enum class EntryKind { File, Folder };

struct EntryRecord {
  // A folder listing: the entry's name. The large-file search: the file's full path.
  std::string name;
  uint64_t bytes = 0;      // the size in bytes; 0 for a folder
  fs::FileTime mtime = 0;  // the last-write time, in seconds
  EntryKind kind = EntryKind::File;
  bool link = false;  // the entry is a link (symbolic link, junction), whatever it points to
  // False for a plain file that a listing was told to leave unexamined (ScanFolderRecords with
  // Examine::AllButPlainFiles): its size and time are then 0, for the caller to learn otherwise.
  bool examined = true;

  bool IsFolder() const { return kind == EntryKind::Folder; }
};

}  // namespace zelvo
