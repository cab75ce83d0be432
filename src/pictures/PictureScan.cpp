#include "pictures/PictureScan.h"

#include <algorithm>
#include <map>

#include "browser/FileTypeIcons.h"
#include "browser/ScanFolder.h"
#include "browser/ScanLine.h"
#include "common/Log.h"
#include "common/OrderedWork.h"
#include "common/ParallelWalk.h"
#include "common/Text.h"
#include "pictures/PicFileType.h"

namespace zelvo {

std::string PictureScan::ErrorText() const {
  if (unreadable == 0) return {};
  if (unreadable == 1) return firstError;
  return std::to_string(unreadable) + " files could not be read. " + firstError;
}

namespace {

enum class FileOutcome { Row, Gone, ListingEnds };

// How typing one file went, for the analysis to count in the folder's order.
struct Typed {
  FileOutcome outcome = FileOutcome::Row;
  std::string unreadable;     // the file could not be read: why ("Cannot open file ...")
  Failure unreadableFailure;  // the same as a record
  int listingError = 0;       // FileOutcome::ListingEnds: why the folder's entries are out of reach
};

// Types the file of `entry` into `row` (its path set), with its size and time: those of the
// listing where it examined the entry, else those of the file opened. Touches only the entry and
// the row, so that several files are typed at once.
Typed TypeFile(EntryRecord& entry, PictureRow& row, PicDetection detection, const std::string& folder) {
  Typed typed;
  fs::HeadFacts facts;
  try {
    // What the listing saw as a plain file is read only as that, never through a link put there
    // since; a link is followed to the regular file it points at.
    row.type = DetectPicFileType(row.path, detection, &facts, /*followLinks=*/entry.link);
    row.id = facts.id;
    row.identified = true;
    if (!entry.examined) {
      entry.bytes = facts.size;
      entry.mtime = facts.mtime;
    }
  } catch (const CannotOpenFileError& e) {
    // The entry itself (a link as the link): gone, or still there to be shown as unreadable.
    fs::EntryInfo info;
    const bool there = fs::Stat(row.path, info, /*followLinks=*/false);
    const int error = there ? 0 : fs::LastError();
    if (!there && (error == fs::kErrorNotFound || error == fs::kErrorNoPath)) {
      // Removed since the folder was listed: no longer there, as for the listing itself.
      ZELVO_LOG(Pictures, "'" << row.path << "' was removed while the folder was analysed; left out");
      typed.outcome = FileOutcome::Gone;
      return typed;
    }
    if (!entry.examined) {
      if (!there) {
        // The folder's entries cannot be examined (a folder that may be read but not searched):
        // the listing ends here, as it does where the listing itself fails.
        ZELVO_LOG(Pictures, "listing of '" << folder << "' ends early at '" << row.name
                                           << "': " << fs::ErrorText(error));
        typed.outcome = FileOutcome::ListingEnds;
        typed.listingError = error;
        return typed;
      }
      entry.bytes = info.size;
      entry.mtime = info.mtime;
    }
    // The file is marked, never renamed, and the analysis goes on; the caller reports it.
    ZELVO_LOG(Pictures, "typed as " << kTypeError << ": " << e.what());
    row.type = kTypeError;
    typed.unreadable = e.what();
    typed.unreadableFailure = ActionFailure(FailureAction::Reading, row.path, e.Code());
  }
  row.bytes = entry.bytes;
  row.sizeText = FormatThousands(entry.bytes);
  return typed;
}

}  // namespace

PictureScan AnalysePictureFolder(const std::string& folder, const PictureProgress& progress,
                                 PicDetection detection, Progress* work) {
  PictureScan scan;
  scan.folder = folder;
  scan.folderIdentified = fs::GetFileId(folder, scan.folderId);
  // Each file is opened to be typed, and its size and time are asked of the open file: the
  // listing need not examine the plain files first.
  std::vector<EntryRecord> entries = ScanFolderRecords(folder, &scan.folderError, Examine::AllButPlainFiles);
  for (const EntryRecord& e : entries)
    if (!e.IsFolder()) ++scan.fileCount;
  scan.rows.reserve(entries.size());
  const int count = static_cast<int>(entries.size());
  if (work) work->Total(static_cast<uint64_t>(count), 0);
  // Several files are opened and read at once (a cold disk answers several requests sooner than
  // one after another); the rows are made from them in the folder's order.
  std::vector<PictureRow> rows(entries.size());
  std::vector<Typed> typed(entries.size());
  const int threads = WalkThreads();
  DoInOrder(
      entries.size(), threads, static_cast<std::size_t>(threads) * 4,
      [&](std::size_t i) {
        EntryRecord& entry = entries[i];
        PictureRow& row = rows[i];
        row.name = entry.name;
        if (entry.IsFolder()) return;
        row.path = folder + row.name;
        typed[i] = TypeFile(entry, row, detection, folder);
      },
      [&](std::size_t index) {
        const int i = static_cast<int>(index);
        if (work && work->StopRequested()) {
          scan.stopped = true;
          return false;
        }
        if (progress) progress(i, count);
        EntryRecord& entry = entries[index];
        PictureRow& row = rows[index];
        if (entry.IsFolder()) {
          row.folder = true;
          row.imageIndex = kFolderIcon;
          if (work) work->Item(folder + row.name);
        } else {
          if (work) work->Item(row.path);
          const Typed& t = typed[index];
          if (t.outcome == FileOutcome::Gone) {
            --scan.fileCount;
            return true;
          }
          if (t.outcome == FileOutcome::ListingEnds) {
            if (scan.folderError == 0) scan.folderError = t.listingError;
            scan.fileCount = scan.typedCount;
            return false;
          }
          if (!t.unreadable.empty() && scan.unreadable++ == 0) {
            scan.firstError = t.unreadable;
            scan.firstFailure = t.unreadableFailure;
          }
          ++scan.typedCount;
          row.imageIndex = PCfilepic(LowerExtension(row.name));
        }
        row.mtime = entry.mtime;
        row.time = FormatScanTime(entry.mtime);
        scan.rows.push_back(std::move(row));
        return true;
      });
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
