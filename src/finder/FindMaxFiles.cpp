#include "finder/FindMaxFiles.h"

#include <cmath>

#include "browser/ScanLine.h"
#include "common/Log.h"
#include "common/ParallelWalk.h"
#include "common/Text.h"

namespace zelvo {
namespace {

constexpr double kBytesPerMB = 1024.0 * 1024.0;

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares a file name's extension (from its last dot, or "" without one) with the filter.
bool ExtensionMatches(const std::string& name, const std::string& ext) {
  const std::size_t dot = name.rfind('.');
  const std::size_t len = dot == std::string::npos ? 0 : name.size() - dot;
  if (len != ext.size()) return false;
  for (std::size_t i = 0; i < len; ++i)
    if (LowerAscii(name[dot + i]) != LowerAscii(ext[i])) return false;
  return true;
}

// Turns the walk's entries into found files, and tells the events in the walk's order.
class LargeFileVisitor final : public WalkVisitor {
 public:
  LargeFileVisitor(const std::string& ext, int32_t thresholdMB, FindMaxFilesEvents& events,
                   std::vector<EntryRecord>& out)
      : anyExt_(ext == kAnyExtension), ext_(ext), threshold_(thresholdMB), events_(events), out_(out) {}

  void FolderEntered(const std::string& path) override {
    events_.FolderOpened(path);
    levels_.push_back({});
  }
  void EntrySeen() override { events_.EntrySeen(); }
  void Entry(const std::string& folder, const WalkEntry& e) override {
    Level& level = levels_.back();
    if (e.statError != 0) {
      // An entry that has vanished is passed over; the first other failure is told with the folder.
      if (e.statError != fs::kErrorNotFound && level.statError == 0) level.statError = e.statError;
      return;
    }
    // A link to a folder is not entered (a cycle would never end, a linked tree would be counted
    // twice); a link to anything else is measured as the link itself.
    if (e.info.IsLink() && e.info.IsDirectory()) return;
    if (!anyExt_ && !ExtensionMatches(e.name, ext_)) return;
    const double mb = static_cast<double>(e.info.size) / 1024.0 / 1024.0;
    if (mb >= threshold_) {
      EntryRecord& found = out_.emplace_back();
      found.name.reserve(folder.size() + e.name.size());
      found.name += folder;
      found.name += e.name;
      found.bytes = e.info.size;
      found.mtime = e.info.mtime;
      found.link = e.info.IsLink();
      events_.FoundFile(found);
    }
    events_.FileCounted(++level.counted);
  }
  void FolderUnreadable(const std::string& path, int error) override {
    ZELVO_LOG(Finder, "skipped folder '" << path << "': " << fs::ErrorText(error));
    events_.FolderUnreadable(path, error);
  }
  void FolderLeft(const std::string& path, int error) override {
    if (error == 0) error = levels_.back().statError;
    levels_.pop_back();
    if (error == 0) return;
    ZELVO_LOG(Finder, "reading folder '" << path << "' ended early: " << fs::ErrorText(error));
    events_.FolderUnreadable(path, error);
  }
  bool ShouldStop() override { return events_.ShouldStop(); }

 private:
  // What the walk keeps of each folder it is inside.
  struct Level {
    int counted = 0;    // files that passed the extension filter
    int statError = 0;  // the first entry that could not be examined, other than a vanished one
  };

  const bool anyExt_;
  const std::string ext_;
  const double threshold_;
  FindMaxFilesEvents& events_;
  std::vector<EntryRecord>& out_;
  std::vector<Level> levels_;
};

}  // namespace

void FindMaxFilesEvents::FoundFile(const EntryRecord& found) {
  Found(FoundFileLine(found));
}

uint64_t RoundedMegabytes(uint64_t bytes) {
  const double mb = static_cast<double>(bytes) / kBytesPerMB;
  return static_cast<uint64_t>(std::floor(mb + 0.5));
}

std::string MegabyteText(uint64_t bytes) {
  return FormatThousands(RoundedMegabytes(bytes));
}

std::string FoundFileLine(fs::FileTime mtime, uint64_t bytes, const std::string& fullPath) {
  std::string line;
  const std::string size = MegabyteText(bytes);
  line.reserve(1 + 16 + size.size() + 1 + fullPath.size());
  line += kFileMark;
  line += FormatScanTime(mtime);
  line += size;
  line += '|';
  line += fullPath;
  return line;
}

std::string FoundFileLine(const EntryRecord& found) {
  return FoundFileLine(found.mtime, found.bytes, found.name);
}

std::vector<EntryRecord> FindLargeFiles(const std::string& folder, const std::string& ext,
                                        int32_t thresholdMB, FindMaxFilesEvents& events,
                                        const WalkOptions& walk) {
  std::vector<EntryRecord> found;
  const std::string path = WithTrailingSeparator(folder);
  if (path.empty()) return found;
  LargeFileVisitor visitor(ext, thresholdMB, events, found);
  WalkTree(path, walk, visitor);
  return found;
}

std::vector<std::string> FindMaxFiles(const std::string& folder, const std::string& ext, int32_t thresholdMB,
                                      FindMaxFilesEvents& events) {
  std::vector<std::string> lines;
  // The window's typed text: blanks around it are no part of the folder's name.
  const std::vector<EntryRecord> found = FindLargeFiles(TrimBlanks(folder), ext, thresholdMB, events);
  lines.reserve(found.size());
  for (const EntryRecord& f : found) lines.push_back(FoundFileLine(f));
  return lines;
}

}  // namespace zelvo
