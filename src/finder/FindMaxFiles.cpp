#include "finder/FindMaxFiles.h"

#include <cmath>

#include "browser/ScanLine.h"
#include "common/Log.h"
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

class Walk {
 public:
  Walk(const std::string& ext, int32_t thresholdMB, FindMaxFilesEvents& events, std::vector<EntryRecord>& out)
      : anyExt_(ext == kAnyExtension), ext_(ext), threshold_(thresholdMB), events_(events), out_(out) {}

  // Walks the folder whose path (ending in the separator) is in path_. Leaves path_ as it found
  // it. Returns false when the walk is to stop.
  bool Folder() {
    fs::DirReader dir(path_);
    if (!dir.IsOpen()) {
      ZELVO_LOG(Finder, "skipped folder '" << path_ << "': " << fs::ErrorText(dir.ErrorCode()));
      return true;
    }
    events_.FolderOpened(path_);
    int counted = 0;
    fs::EntryInfo info;
    while (dir.Next()) {
      events_.EntrySeen();
      const std::string& name = dir.Name();
      switch (dir.Type()) {
        case fs::EntryType::Directory:
          if (!SubFolder(name)) return false;
          break;
        case fs::EntryType::File:
        case fs::EntryType::Link:
        case fs::EntryType::Unknown:
          // One stat, never through a link. An entry that has vanished is passed over.
          if (!dir.Stat(info, false)) break;
          if (info.IsLink()) {
            // A link to a folder is not entered (a cycle would never end, a linked tree would
            // be counted twice); a link to anything else is measured as the link itself.
            if (!info.IsDirectory()) File(name, info, counted);
          } else if (info.IsDirectory()) {
            if (!SubFolder(name)) return false;
          } else {
            File(name, info, counted);
          }
          break;
      }
      if (events_.ShouldStop()) return false;
    }
    if (dir.ErrorCode() != 0)
      ZELVO_LOG(Finder, "reading folder '" << path_ << "' ended early: " << fs::ErrorText(dir.ErrorCode()));
    return true;
  }

  std::string path_;

 private:
  bool SubFolder(const std::string& name) {
    const std::size_t length = path_.size();
    path_ += name;
    path_ += kPathSep;
    const bool goOn = Folder();
    path_.resize(length);
    // The stop test follows the subfolder as it follows any entry.
    return goOn;
  }

  void File(const std::string& name, const fs::EntryInfo& info, int& counted) {
    if (!anyExt_ && !ExtensionMatches(name, ext_)) return;
    const double mb = static_cast<double>(info.size) / 1024.0 / 1024.0;
    if (mb >= threshold_) {
      EntryRecord& found = out_.emplace_back();
      found.name.reserve(path_.size() + name.size());
      found.name += path_;
      found.name += name;
      found.bytes = info.size;
      found.mtime = info.mtime;
      found.link = info.IsLink();
    }
    events_.FileCounted(++counted);
  }

  const bool anyExt_;
  const std::string ext_;
  const double threshold_;
  FindMaxFilesEvents& events_;
  std::vector<EntryRecord>& out_;
};

}  // namespace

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
                                        int32_t thresholdMB, FindMaxFilesEvents& events) {
  std::vector<EntryRecord> found;
  Walk walk(ext, thresholdMB, events, found);
  walk.path_ = WithTrailingSeparator(TrimBlanks(folder));
  if (walk.path_.empty()) return found;
  walk.Folder();
  return found;
}

std::vector<std::string> FindMaxFiles(const std::string& folder, const std::string& ext, int32_t thresholdMB,
                                      FindMaxFilesEvents& events) {
  std::vector<std::string> lines;
  const std::vector<EntryRecord> found = FindLargeFiles(folder, ext, thresholdMB, events);
  lines.reserve(found.size());
  for (const EntryRecord& f : found) lines.push_back(FoundFileLine(f));
  return lines;
}

}  // namespace zelvo
