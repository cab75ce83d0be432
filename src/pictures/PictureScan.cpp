#include "pictures/PictureScan.h"

#include <algorithm>
#include <map>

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

PictureScan AnalysePictureFolder(const std::string& folder, const PictureProgress& progress,
                                 PicDetection detection, Progress* work) {
  PictureScan scan;
  scan.folder = folder;
  scan.folderIdentified = fs::GetFileId(folder, scan.folderId);
  const std::string text = ScanFolder(folder);
  std::vector<std::string_view> lines;
  ForEachLine(text, [&lines, &scan](std::string_view line) {
    lines.push_back(line);
    if (!line.empty() && line[0] == kFileMark) ++scan.fileCount;
  });
  scan.rows.reserve(lines.size());
  const int count = static_cast<int>(lines.size());
  if (work) work->Total(static_cast<uint64_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    if (work && work->StopRequested()) {
      scan.stopped = true;
      break;
    }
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
      if (work) work->Item(row.path);
      ++scan.typedCount;
      try {
        row.type = DetectPicFileType(row.path, detection, &row.id);
        row.identified = true;
      } catch (const CannotOpenFileError& e) {
        // The file is marked, never renamed, and the analysis goes on; the caller reports it.
        row.type = kTypeError;
        if (scan.unreadable++ == 0) scan.firstError = e.what();
      }
      row.imageIndex = PCfilepic(LowerExtension(row.name));
    } else {
      continue;
    }
    if (work && row.folder) work->Item(folder + row.name);
    scan.rows.push_back(std::move(row));
  }
  return scan;
}

std::string TypeSummary(const PictureScan& scan) {
  std::map<std::string, int> counts;
  for (const PictureRow& row : scan.rows)
    if (!row.folder) ++counts[row.type];
  std::vector<std::pair<std::string, int>> order(counts.begin(), counts.end());
  const auto last = [](const std::string& type) { return type == kTypeNone || type == kTypeError; };
  std::stable_sort(order.begin(), order.end(), [&last](const auto& a, const auto& b) {
    if (last(a.first) != last(b.first)) return !last(a.first);
    return a.second > b.second;
  });
  std::string line;
  for (const auto& [type, n] : order) {
    if (!line.empty()) line += " \u00B7 ";
    line += type + " " + std::to_string(n);
  }
  return line;
}

}  // namespace zelvo
