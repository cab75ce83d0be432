#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/EntryRecord.h"
#include "platform/Fs.h"

// The scan line: the text in which a folder's entries pass from the file system to the lists.
//   folder line: "*" + 16-character time + name
//   file line:   "\" + 16-character time + size text + "|" + name
// The found-file lines of the large-file search use the file-line layout too.
namespace zelvo {

inline constexpr char kFolderMark = '*';
inline constexpr char kFileMark = '\\';
// Link lines, written only where a listing is asked to mark links (ScanFolder's LinkLines::Marked):
// the file-line layout with the link's own size and time, and a mark telling whether the link
// opens as a folder.
//   link to a folder: ">" + 16-character time + size text + "|" + name
//   any other link:   "@" + 16-character time + size text + "|" + name
inline constexpr char kFolderLinkMark = '>';
inline constexpr char kFileLinkMark = '@';
inline constexpr std::string_view kLineBreak = "\r\n";

// "yyyy-mm-dd hh:nn" in local time, with the locale's time separator: always 16 characters
// under the usual settings. Any year is written with four digits (or more, past 9999).
std::string FormatScanTime(fs::FileTime t);

// Whether a scan line can carry `name`. A name holding a line break (possible outside Windows)
// would end its line early and its tail would read as a line of its own, a row for an entry that
// is not there: the scan lines leave such an entry out (the records keep it).
inline bool FitsScanLine(std::string_view name) {
  return name.find(kLineBreak) == std::string_view::npos;
}

// Makes scan lines from records, as fast as the file system hands out entries: the text of each
// line is made in a small buffer without printf or temporaries, and entries that share their
// second (a copied or unpacked batch) share one conversion to local time. Reads the locale's
// separators once, when made.
class ScanLineFormatter {
 public:
  ScanLineFormatter();
  // Appends the scan line of `entry` and its line break (the name as it is: see FitsScanLine).
  // With markLinks, a link gets a link line (its record then holds the link's own size and time).
  void Append(std::string& out, const EntryRecord& entry, bool markLinks = false);

 private:
  void FormatTime(fs::FileTime t);

  std::string thousands_;
  char timeSeparator_;
  bool timeValid_ = false;
  fs::FileTime lastTime_ = 0;
  std::string timeText_;
};

// One scan line, without its line break.
struct ScanLine {
  char kind = 0;          // kFolderMark or kFileMark
  std::string_view time;  // characters 2..17
  std::string_view rest;  // character 18 on
};

// Takes a line apart as every reader does: character 1, characters 2 to 17, the rest.
// A line shorter than 17 characters gives what it has.
ScanLine SplitScanLine(std::string_view line);

// For a file line's rest: the size text before the first "|", and the name after it.
std::string_view SizeField(std::string_view rest);
std::string_view NameField(std::string_view rest);

// Calls f(line) for each line of a text whose lines each end in CR LF.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  while (!text.empty()) {
    std::size_t end = text.find(kLineBreak);
    if (end == std::string_view::npos) {
      f(text);
      return;
    }
    f(text.substr(0, end));
    text.remove_prefix(end + kLineBreak.size());
  }
}

}  // namespace zelvo
