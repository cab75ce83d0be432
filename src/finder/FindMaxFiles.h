#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/EntryRecord.h"
#include "common/ParallelWalk.h"
#include "platform/Fs.h"

// The large-file walk: every file under a folder, at any depth, whose size reaches a number of
// megabytes, as found-file lines
//   "\" + 16-character local time + size in MB with thousands separators + "|" + full path
// in depth-first order (a subfolder's files stand where the subfolder stands among its
// siblings, in the order the file system enumerates each folder).
namespace zelvo {

// What the walk tells its caller while it runs, on the thread that called it, in the walk's
// order. The window drives its gauge and its rows from it and answers whether the user has asked
// to stop; the walk itself knows nothing of a window.
class FindMaxFilesEvents {
 public:
  virtual ~FindMaxFilesEvents() = default;
  // The search of `folder` (its path, ending in the separator) was opened; the gauge's maximum
  // goes to 50.
  virtual void FolderOpened(const std::string& folder) = 0;
  // An entry of the folder being walked is about to be examined.
  virtual void EntrySeen() = 0;
  // A file passed the extension filter; `count` is how many did so in the folder being walked.
  virtual void FileCounted(int count) = 0;
  // Asked after every examined entry (and after every finished subfolder); true ends the walk.
  virtual bool ShouldStop() = 0;
  // A file was found: its found-file line, as the result will hold it.
  virtual void Found(const std::string& line) { (void)line; }
  // A file was found: its record, as the result will hold it. Tells Found() its line unless
  // overridden.
  virtual void FoundFile(const EntryRecord& found);
  // The folder `folder` (its path, ending in the separator) could not be opened, or not read to
  // its end, or one of its entries could not be examined: `error` is errno or GetLastError(). Its
  // files found before the failure are kept and the walk goes on after it. Nothing by default:
  // the window passes over such folders quietly.
  virtual void FolderUnreadable(const std::string& folder, int error) {
    (void)folder;
    (void)error;
  }
};

// Events that do nothing and never stop.
class NoFindMaxFilesEvents final : public FindMaxFilesEvents {
 public:
  void FolderOpened(const std::string&) override {}
  void EntrySeen() override {}
  void FileCounted(int) override {}
  bool ShouldStop() override { return false; }
};

// The extension filter that takes every file.
inline constexpr char kAnyExtension[] = ".*";

// Walks `folder` (with or without its final separator; surrounding blanks are ignored) and
// returns the found-file lines of the files whose extension matches `ext` (".*" for all,
// otherwise compared without regard to ASCII case) and whose size in MB is at least
// `thresholdMB`. A folder that does not exist, or a path that names a file, gives no lines; a
// subfolder that cannot be read contributes none. Each of these is told through
// FolderUnreadable. Links are never followed: a link to a folder
// is not entered, a link to a file is measured as the link itself.
std::vector<std::string> FindMaxFiles(const std::string& folder, const std::string& ext, int32_t thresholdMB,
                                      FindMaxFilesEvents& events);

// The same walk as records, in the same order: each record's name is the file's full path, its
// kind File, its link flag set for a link measured as itself. FindMaxFiles formats these. Here
// `folder` is taken exactly as given, blanks included (" data" is that folder, not "data").
// `walk` leaves names out (a folder whose name matches is not entered at all), keeps the walk on
// the folder's own file system, and sets how many folders are read at once (see WalkTree); the
// result is the same, in the same order, whatever that number.
std::vector<EntryRecord> FindLargeFiles(const std::string& folder, const std::string& ext,
                                        int32_t thresholdMB, FindMaxFilesEvents& events,
                                        const WalkOptions& walk = {});

// The size in megabytes (bytes / 1024 / 1024), rounded to a whole number with halves rounded
// up, with the locale's thousands separator: 1,572,864 bytes give "2", 5 GiB gives "5,120".
std::string MegabyteText(uint64_t bytes);
// The same number, without separators.
uint64_t RoundedMegabytes(uint64_t bytes);

// One found-file line.
std::string FoundFileLine(fs::FileTime mtime, uint64_t bytes, const std::string& fullPath);
std::string FoundFileLine(const EntryRecord& found);

}  // namespace zelvo
