#include "pictures/PictureScan.h"

#include "browser/FileTypeIcons.h"
#include "browser/ScanFolder.h"
#include "browser/ScanLine.h"
#include "pictures/PicFileType.h"

namespace zelvo {

std::string PictureScan::ErrorText() const {
  if (unreadable == 0) return {};
  if (unreadable == 1) return firstError;
  return std::to_string(unreadable) + " files could not be read. " + firstError;
}

PictureScan AnalysePictureFolder(const std::string& folder, const PictureProgress& progress) {
  PictureScan scan;
  const std::string text = ScanFolder(folder, &scan.folderError);
  std::vector<std::string_view> lines;
  ForEachLine(text, [&lines](std::string_view line) { lines.push_back(line); });
  scan.rows.reserve(lines.size());
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count; ++i) {
    if (progress) progress(i, count);
    const ScanLine line = SplitScanLine(lines[static_cast<std::size_t>(i)]);
    PictureRow row;
    if (line.kind == kFolderMark) {
      row.folder = true;
      row.name = line.rest;
      row.time = line.time;
      row.imageIndex = kFolderIcon;
    } else if (line.kind == kFileMark) {
      row.name = NameField(line.rest);
      row.sizeText = SizeField(line.rest);
      row.time = line.time;
      row.path = folder + row.name;
      try {
        row.type = GetPicFileType(row.path);
      } catch (const CannotOpenFileError& e) {
        // The file is marked, never renamed, and the analysis goes on; the caller reports it.
        row.type = kTypeError;
        if (scan.unreadable++ == 0) scan.firstError = e.what();
      }
      row.imageIndex = PCfilepic(LowerExtension(row.name));
    } else {
      continue;
    }
    scan.rows.push_back(std::move(row));
  }
  return scan;
}

}  // namespace zelvo
