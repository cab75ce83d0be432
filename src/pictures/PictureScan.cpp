#include "pictures/PictureScan.h"

#include "browser/FileTypeIcons.h"
#include "browser/ScanFolder.h"
#include "browser/ScanLine.h"
#include "common/Log.h"
#include "common/Text.h"
#include "pictures/PicFileType.h"

namespace zelvo {

std::string PictureScan::ErrorText() const {
  if (unreadable == 0) return {};
  if (unreadable == 1) return firstError;
  return std::to_string(unreadable) + " files could not be read. " + firstError;
}

PictureScan AnalysePictureFolder(const std::string& folder, const PictureProgress& progress) {
  PictureScan scan;
  std::vector<EntryRecord> entries = ScanFolderRecords(folder);
  std::erase_if(entries, [](const EntryRecord& e) { return !FitsScanLine(e.name); });
  scan.rows.reserve(entries.size());
  const int count = static_cast<int>(entries.size());
  for (int i = 0; i < count; ++i) {
    if (progress) progress(i, count);
    EntryRecord& entry = entries[static_cast<std::size_t>(i)];
    PictureRow row;
    row.name = std::move(entry.name);
    row.time = FormatScanTime(entry.mtime);
    row.mtime = entry.mtime;
    if (entry.IsFolder()) {
      row.folder = true;
      row.imageIndex = kFolderIcon;
    } else {
      row.bytes = entry.bytes;
      row.sizeText = FormatThousands(entry.bytes);
      row.path = folder + row.name;
      try {
        row.type = GetPicFileType(row.path);
      } catch (const CannotOpenFileError& e) {
        // The file is marked, never renamed, and the analysis goes on; the caller reports it.
        ZELVO_LOG(Pictures, "typed as " << kTypeError << ": " << e.what());
        row.type = kTypeError;
        if (scan.unreadable++ == 0) scan.firstError = e.what();
      }
      row.imageIndex = PCfilepic(LowerExtension(row.name));
    }
    scan.rows.push_back(std::move(row));
  }
  return scan;
}

}  // namespace zelvo
