#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Progress.h"
#include "common/WalkFailure.h"
#include "pictures/PicFileType.h"
#include "platform/Fs.h"

// The picture analysis of one folder: its subfolders first, then every file with the type that
// its content reveals. Subfolders are listed, not entered.
namespace zelvo {

struct PictureRow {
  bool folder = false;
  std::string name;      // the entry's name (the row's caption)
  std::string sizeText;  // files: the size in bytes with thousands separators
  std::string time;      // the 16-character last-write time
  std::string type;      // files: the detected type, "Error" when the file could not be read
  std::string path;      // files: the folder text followed by the name
  int imageIndex = 0;    // 4 for a folder, the extension's icon for a file
  fs::FileId id;         // files: the identity of the file that was read
  bool identified = false;
  uint64_t bytes = 0;  // files: the size in bytes
  fs::FileTime mtime = 0;
};

struct PictureScan {
  std::string folder;   // the folder text the analysis was given
  fs::FileId folderId;  // the identity of that folder when the analysis began
  bool folderIdentified = false;
  std::vector<PictureRow> rows;
  int fileCount = 0;       // files the folder listed; fewer of them have rows after a stop
  int typedCount = 0;      // files that were typed (their rows)
  bool stopped = false;    // the analysis was asked to stop before its end
  int unreadable = 0;      // files that could not be opened or read
  std::string firstError;  // "Cannot open file "<path>". <reason>" of the first of them
  Failure firstFailure;    // the same as a record, for the window's own words
  int folderError = 0;     // errno or GetLastError() when the folder itself was not listed to its end

  // The text of the one error box that follows an analysis with unreadable files, "" when all
  // files were read.
  std::string ErrorText() const;
};

// Called before each entry is turned into a row: its index and the number of entries.
using PictureProgress = std::function<void(int index, int count)>;

// Scans `folder` (the folder text as the edit holds it, ending in the separator) and types every
// file in it by the chosen table, noting the identity of the folder and of each file read. A file
// that cannot be read gets the type "Error" and the analysis goes on; so does a FIFO, socket or
// device (also one a link leads to), which is never opened. The rows are made from the folder's
// records, names holding line breaks included. `work`, when given,
// hears the number of lines and each entry, and may stop the analysis between two entries: the rows made so
// far stay, and `stopped` is set.
PictureScan AnalysePictureFolder(const std::string& folder, const PictureProgress& progress = {},
                                 PicDetection detection = PicDetection::Extended, Progress* work = nullptr);

// One line with the number of files of each type, the most frequent first, "None" and "Error"
// last: "jpg 120 · png 33 · webp 12 · None 4". "" when there are no files.
std::string TypeSummary(const PictureScan& scan);

}  // namespace zelvo
