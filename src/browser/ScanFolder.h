#pragma once

#include <string>
#include <vector>

#include "common/EntryRecord.h"
#include "common/Progress.h"

namespace zelvo {

// Lists one folder, without going into its sub-folders, as scan lines (browser/ScanLine.h), each
// followed by CR LF: a line for every sub-folder first, in the order the file system gives them,
// then a line for every file, in the same order. Hidden and system entries are included; "."
// and ".." are not. `folder` ends in the separator (a drive root such as "C:\" or "/").
//
// Never fails: a folder that is missing, unreadable or empty gives "", and an error part way
// through ends the scan with the lines made until then. Where `readError` is given it receives
// that error (errno or GetLastError() of the failed open, read or examination of an entry), or 0
// when the folder was listed to its end.
//
// Links (POSIX): a link to a folder gives a folder line, a link to a file a file line with the
// target's size and time, a dangling link a file line of size 0. On Windows a junction or folder
// link carries the directory attribute and lists as a folder.
//
// A name holding a line break has no scan line (see FitsScanLine) and is left out here.
//
// `progress`, where given, may stop the listing part way (it is asked every few hundred entries):
// the lines made until then are returned, and `*stopped` (where given) is set.
//
// With LinkLines::Marked (the file pane), every link gets a link line instead (kFolderLinkMark or
// kFileLinkMark) carrying the link's own size and time; the lines of other entries stay the same.
enum class LinkLines { AsTargets, Marked };
std::string ScanFolder(const std::string& folder, int* readError = nullptr, Progress* progress = nullptr,
                       bool* stopped = nullptr, LinkLines links = LinkLines::AsTargets);

// Which entries a listing examines (their size, time and what a link points to).
enum class Examine {
  Every,
  // Every entry but those that the folder's own listing shows as plain files (not links), which
  // get records with only their name and kind (`examined` false): for a caller that opens each
  // file anyway and learns its size and time from the open file. On POSIX this saves one
  // system call for each file; where the listing holds every entry's details already
  // (fs::kListingHoldsDetails, Windows), every entry is examined as with Every.
  AllButPlainFiles,
};

// The same listing as records, in the same order (folders first, then files), names holding a
// line break included. A record's link flag tells a link from the entry it lists as. `readError`
// as for ScanFolder.
std::vector<EntryRecord> ScanFolderRecords(const std::string& folder, int* readError = nullptr,
                                           Examine examine = Examine::Every);

}  // namespace zelvo
