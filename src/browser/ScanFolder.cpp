#include "browser/ScanFolder.h"

#include <cerrno>

#include "browser/ScanLine.h"
#include "common/Log.h"
#include "platform/Fs.h"

// A folder of a hundred thousand files is listed about as fast as the file system hands out its
// entries: one enumeration, one stat per entry (inside DirReader), one record filled in place for
// each entry, and the text of each line made by ScanLineFormatter and appended in one piece.
namespace zelvo {
namespace {

// The attribute bit of a volume-label entry (Win32 layout); such an entry makes no line.
constexpr uint32_t kAttrVolumeLabel = 0x8;

// Calls visit(const EntryRecord&) for each entry of `folder`, in the order the file system gives
// them. The record is reused from one entry to the next. `readError`, where given, receives the
// error that ended the listing early (0 when it read the whole folder).
// How many entries are read between two looks at the progress: often enough for a stop to act at
// once, rarely enough to cost the listing nothing.
constexpr unsigned kEntriesPerLook = 512;

template <class Visit>
void ForEachEntry(const std::string& folder, int* readError, Visit&& visit, Progress* progress = nullptr,
                  bool* stopped = nullptr, Examine examine = Examine::Every, bool linksOwnFacts = false) {
  if (readError) *readError = 0;
  if (stopped) *stopped = false;
  unsigned sinceLook = 0;
  fs::DirReader reader(folder);
  if (!reader.IsOpen()) {
    if (readError) *readError = reader.ErrorCode();
    ZELVO_LOG(Browser, "cannot list '" << folder << "': " << fs::ErrorText(reader.ErrorCode()));
    return;
  }
  EntryRecord record;
  fs::EntryInfo info;
  while (reader.Next()) {
    if (progress && ++sinceLook == kEntriesPerLook) {
      sinceLook = 0;
      if (progress->StopRequested()) {
        if (stopped) *stopped = true;
        return;
      }
    }
    if (!fs::kListingHoldsDetails && examine == Examine::AllButPlainFiles &&
        reader.Type() == fs::EntryType::File) {
      record.name = reader.Name();
      record.bytes = 0;
      record.mtime = 0;
      record.kind = EntryKind::File;
      record.link = false;
      record.examined = false;
      visit(record);
      continue;
    }
    record.examined = true;
    if (!reader.Stat(info, /*followLinks=*/true)) {
      // An entry removed since the folder was read is simply no longer there.
      if (fs::LastError() == ENOENT) continue;
      ZELVO_LOG(Browser, "listing of '" << folder << "' ends early at '" << reader.Name()
                                        << "': " << fs::ErrorText(fs::LastError()));
      if (readError) *readError = fs::LastError();
      return;
    }
    if (info.attributes & kAttrVolumeLabel) continue;
    record.name = reader.Name();
    record.bytes = info.size;
    record.mtime = info.mtime;
    record.kind = info.IsDirectory() ? EntryKind::Folder : EntryKind::File;
    record.link = info.IsLink();
    // A link shown as a link: its own size and time, its kind still that of what it opens as.
    if (linksOwnFacts && record.link && reader.Stat(info, /*followLinks=*/false)) {
      record.bytes = info.size;
      record.mtime = info.mtime;
    }
    visit(record);
  }
  if (reader.ErrorCode() != 0) {
    if (readError) *readError = reader.ErrorCode();
    ZELVO_LOG(Browser, "listing of '" << folder << "' ends early: " << fs::ErrorText(reader.ErrorCode()));
  }
}

}  // namespace

std::vector<EntryRecord> ScanFolderRecords(const std::string& folder, int* readError, Examine examine) {
  std::vector<EntryRecord> folders;
  std::vector<EntryRecord> files;
  ForEachEntry(
      folder, readError, [&](const EntryRecord& e) { (e.IsFolder() ? folders : files).push_back(e); },
      nullptr, nullptr, examine);
  folders.insert(folders.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  return folders;
}

std::string ScanFolder(const std::string& folder, int* readError, Progress* progress, bool* stopped,
                       LinkLines links) {
  const bool marked = links == LinkLines::Marked;
  ScanLineFormatter format;
  // Folder lines go straight into the result; file lines wait in their own buffer until the
  // enumeration is over, so that one pass gives all folders before all files.
  std::string folders;
  std::string files;
  files.reserve(64 * 1024);
  ForEachEntry(
      folder, readError,
      [&](const EntryRecord& e) {
        if (!FitsScanLine(e.name)) {
          ZELVO_LOG(Browser, "'" << folder << "': a name holding a line break has no scan line; left out");
          return;
        }
        format.Append(e.IsFolder() ? folders : files, e, marked);
      },
      progress, stopped, Examine::Every, marked);
  if (folders.empty()) return files;
  folders += files;
  return folders;
}

}  // namespace zelvo
