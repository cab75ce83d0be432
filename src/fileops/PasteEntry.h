#pragma once

#include <string>

#include "common/Progress.h"
#include "common/WalkFailure.h"

// Pasting one entry of the copy list into a folder: the step that the paste button repeats for
// every entry, and that zelvo-cli's copy runs for each source.
namespace zelvo {

struct PasteEntryResult {
  bool handled = false;  // false: the entry names nothing that exists (or no absolute path), skipped
  bool ok = false;       // the entry was copied completely
  bool stopped = false;  // the progress asked to stop: no partial file stands under a real name
  std::string target;    // the file or folder made ("" when none)
  std::string status;    // the status-line text of the outcome ("" where none is written)
  // Why it is not ok: the first failure with the path and the system's reason, or the stop.
  std::string reason;
  Failure failure;  // the same as a record, for the window's own words
};

// Pastes `entry` into `targetFolder` (absolute, ending in the separator). An entry that ends in
// the separator names a folder, any other a file, as the copy list writes them. A file goes under
// the first free name of its 复件(N) series; a folder likewise under the first name not taken by
// a folder, with its whole tree. A folder is refused, with nothing written, where the target
// lies inside it. `progress` (may be null) hears of entries and bytes and may stop the paste.
PasteEntryResult PasteEntry(const std::string& entry, const std::string& targetFolder,
                            Progress* progress = nullptr);

}  // namespace zelvo
