#include "finder/FindMaxFiles.h"

#include <cmath>
#include <unordered_set>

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

struct FileIdHash {
  std::size_t operator()(const fs::FileId& id) const {
    return std::hash<uint64_t>()(id.index * 31 + id.volume);
  }
};

class Walk {
 public:
  Walk(const std::string& ext, int32_t thresholdMB, FindMaxFilesEvents& events, std::vector<EntryRecord>& out)
      : anyExt_(ext == kAnyExtension), ext_(ext), threshold_(thresholdMB), events_(events), out_(out) {}

  // Walks the open folder `dir`, whose path (ending in the separator) is in path_, `depth`
  // levels below the searched folder. Leaves path_ as it found it. Returns false when the walk
  // is to stop.
  bool Folder(fs::WalkFolder& dir, int depth) {
    events_.FolderOpened(path_);
    int counted = 0;
    int statError = 0;  // the first entry that could not be examined, other than a vanished one
    fs::EntryInfo info;
    while (dir.Next()) {
      events_.EntrySeen();
      const std::string& name = dir.Name();
      switch (dir.Kind()) {
        case fs::EntryType::Directory:
          if (!SubFolder(dir, name, depth)) return false;
          break;
        default:
          // One stat, never through a link. An entry that has vanished is passed over.
          if (!dir.StatEntry(name, info, false)) {
            if (const int error = fs::LastError(); error != fs::kErrorNotFound && statError == 0)
              statError = error;
            break;
          }
          if (info.IsLink()) {
            // A link to a folder is not entered (a cycle would never end, a linked tree would
            // be counted twice); a link to anything else is measured as the link itself.
            if (!info.IsDirectory()) File(name, info, counted);
          } else if (info.IsDirectory()) {
            if (!SubFolder(dir, name, depth)) return false;
          } else {
            File(name, info, counted);
          }
          break;
      }
      if (lost_) {
        // The folder could not be taken up again after a sub-folder: its other entries are out
        // of reach, the walk goes on with its parent's.
        lost_ = false;
        events_.FolderUnreadable(path_, dir.ErrorCode());
        return !events_.ShouldStop();
      }
      if (events_.ShouldStop()) return false;
    }
    // Next() ends with an error code when the folder's names could not all be read.
    if (const int error = dir.ErrorCode() != 0 ? dir.ErrorCode() : statError; error != 0) {
      ZELVO_LOG(Finder, "reading folder '" << path_ << "' ended early: " << fs::ErrorText(error));
      events_.FolderUnreadable(path_, error);
    }
    return true;
  }

  // Takes the searched folder, so that the walk never enters it a second time.
  void Start(const fs::WalkFolder& top) {
    fs::FileId id;
    if (top.Id(id)) seen_.insert(id);
  }

  std::string path_;

 private:
  bool SubFolder(fs::WalkFolder& dir, const std::string& name, int depth) {
    fs::WalkFolder sub;
    if (!sub.OpenChild(dir, name)) {  // unreadable: contributes no lines
      ZELVO_LOG(Finder,
                "skipped folder '" << path_ << name << kPathSep << "': " << fs::ErrorText(sub.ErrorCode()));
      events_.FolderUnreadable(path_ + name + kPathSep, sub.ErrorCode());
      return true;
    }
    // A folder met a second time (a bind mount of a folder of the tree, or a mount loop) is
    // walked once.
    fs::FileId id;
    if (sub.Id(id) && !seen_.insert(id).second) return true;
    const std::size_t length = path_.size();
    path_ += name;
    path_ += kPathSep;
    const bool held = depth < fs::kWalkHeldLevels;
    if (!held) dir.Suspend();
    const bool goOn = Folder(sub, depth + 1);
    if (!held && !dir.Resume(sub)) lost_ = true;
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
      events_.Found(FoundFileLine(found));
    }
    events_.FileCounted(++counted);
  }

  const bool anyExt_;
  const std::string ext_;
  const double threshold_;
  FindMaxFilesEvents& events_;
  std::vector<EntryRecord>& out_;
  std::unordered_set<fs::FileId, FileIdHash> seen_;
  bool lost_ = false;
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
  walk.path_ = WithTrailingSeparator(folder);
  if (walk.path_.empty()) return found;
  fs::WalkFolder top;
  if (!top.Open(walk.path_)) {
    ZELVO_LOG(Finder, "skipped folder '" << walk.path_ << "': " << fs::ErrorText(top.ErrorCode()));
    events.FolderUnreadable(walk.path_, top.ErrorCode());
    return found;
  }
  walk.Start(top);
  walk.Folder(top, 1);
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
