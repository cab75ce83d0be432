#pragma once

#include <functional>
#include <string>
#include <vector>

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
  uint64_t bytes = 0;    // files: the size in bytes
  fs::FileTime mtime = 0;
};

struct PictureScan {
  std::vector<PictureRow> rows;
  int unreadable = 0;      // files that could not be opened or read
  std::string firstError;  // "Cannot open file "<path>". <reason>" of the first of them

  // The text of the one error box that follows an analysis with unreadable files, "" when all
  // files were read.
  std::string ErrorText() const;
};

// Called before each entry is turned into a row: its index and the number of entries.
using PictureProgress = std::function<void(int index, int count)>;

// Scans `folder` (the folder text as the edit holds it, ending in the separator) and types every
// file in it. A file that cannot be read gets the type "Error" and the analysis goes on. The rows
// are those of the folder's scan lines (ScanFolder): an entry whose name holds a line break has
// none.
PictureScan AnalysePictureFolder(const std::string& folder, const PictureProgress& progress = {});

}  // namespace zelvo
