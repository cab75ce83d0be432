#pragma once

#include <string>
#include <vector>

#include "common/NamePattern.h"
#include "platform/Fs.h"

// The read walk of a folder tree, shared by the large-file search and the folder tallies.
//
// It hands its caller every entry in one fixed order whatever the number of threads:
// depth-first, a sub-folder's entries where the sub-folder stands among its siblings, each
// folder's entries in the order the file system gives them. Behind that order, a small pool of
// threads reads the folders that come next (their names and each entry's details), so that
// several folder reads are in flight at once: on a cold disk the disk waits, not the processor.
//
// Its promises: every folder is opened relative to its parent's open handle, never again by
// path, and never through a link (a link to a folder is handed over as an entry, not entered);
// other mounted file systems are entered unless told otherwise; a folder met a second time
// (a bind mount of a folder of the tree, a mount loop) is walked once; the open handles stay
// bounded whatever the width and depth of the tree (the pool reads ahead a bounded number of
// folders, and below kWalkHeldLevels levels a folder is closed while the walk is inside one of
// its sub-folders and taken up again through it, checked to be the same); no recursion on the
// machine stack; the cost is linear in the entries.
namespace zelvo {

// One entry of a folder as the walk read it.
struct WalkEntry {
  std::string name;
  bool folder = false;  // a real folder, which the walk enters (never a link)
  // Anything else: the entry itself, never through a link (see fs::WalkFolder::StatEntry; a link
  // to a folder carries both kAttrDirectory and kAttrReparsePoint).
  fs::EntryInfo info;
  int statError = 0;  // the entry could not be examined (errno or GetLastError()); info is empty
};

// What the walk tells its caller, on the caller's thread, in the walk's order.
class WalkVisitor {
 public:
  virtual ~WalkVisitor() = default;
  // The walk entered the folder `path` (its path, ending in the separator).
  virtual void FolderEntered(const std::string& path) { (void)path; }
  // An entry of the folder being walked is about to be handled (a sub-folder too).
  virtual void EntrySeen() {}
  // An entry that is not a folder the walk enters; `folder` is the path of the folder that holds
  // it, ending in the separator.
  virtual void Entry(const std::string& folder, const WalkEntry& entry) {
    (void)folder;
    (void)entry;
  }
  // The sub-folder `path` (ending in the separator) could not be opened: `error` tells why.
  virtual void FolderUnreadable(const std::string& path, int error) {
    (void)path;
    (void)error;
  }
  // The walk leaves the folder `path`. `error` is 0 when all its names were read; otherwise why
  // the reading ended early, or why the folder could not be taken up again after a sub-folder
  // (its further entries are then left out).
  virtual void FolderLeft(const std::string& path, int error) {
    (void)path;
    (void)error;
  }
  // Asked after every entry (a sub-folder: after its walk); true ends the walk at once.
  virtual bool ShouldStop() { return false; }
};

struct WalkOptions {
  // Entries whose names match are left out: a folder is not even opened.
  NamePatterns exclude;
  // Sub-folders on another file system than the walked folder's are not entered.
  bool oneFileSystem = false;
  // How many folders may be read at once; 0 takes WalkThreads(). 1 reads one folder after the
  // other on the calling thread.
  int threads = 0;
};

// How many folders the walks read at once: ZELVO_WALK_THREADS when it holds a number from 1 to
// 64, else the width chosen by measurement on cold and warm disks.
int WalkThreads();

// Walks the folder `top` (a final link is followed: this is the folder the caller named). False
// when `top` cannot be opened: the visitor then hears FolderUnreadable for it and nothing else.
bool WalkTree(const std::string& top, const WalkOptions& options, WalkVisitor& visitor);

}  // namespace zelvo
