#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/Fs.h"

// A folder held open for the read walk (common/ParallelWalk): opened by handle relative to its
// parent, read in one go, closed while the walk is deep inside it and taken up again through a
// sub-folder. Unlike fs::WalkFolder it keeps no path of its own, so that opening a folder costs
// the same at any depth; it only reads.
namespace zelvo::fs {

class ReadFolder {
 public:
  // How many folders the process may hold open at once, as far as the system limits it (POSIX:
  // the soft RLIMIT_NOFILE); a large number where nothing small limits it.
  static std::size_t OpenFoldersAllowed();

  ReadFolder();
  ~ReadFolder();
  ReadFolder(const ReadFolder&) = delete;
  ReadFolder& operator=(const ReadFolder&) = delete;

  // Opens the folder at `path` (a final link is followed: this is the folder the caller named).
  // Paths of any length work.
  bool Open(const std::string& path);
  // Opens the sub-folder `name` of `parent`. A link is never followed: the call fails for one.
  // Several threads may open sub-folders of one parent at once.
  bool OpenChild(const ReadFolder& parent, const std::string& name);
  void Close();
  bool IsOpen() const;
  // errno or GetLastError() of the last failure; 0 when none. After Next() has returned false,
  // 0 means that every entry was read.
  int ErrorCode() const;
  // The identity of the folder itself (asked of the open folder once).
  bool Id(FileId& out);

  // Closes the handle, keeping the names read; Resume takes the folder up again through `child`
  // (a sub-folder opened from this one and still open), provided it is still the very same
  // folder; it fails otherwise, as when the child was moved elsewhere meanwhile.
  void Suspend();
  bool Resume(const ReadFolder& child);

  // Moves to the next entry ("." and ".." are never returned); the names are read completely at
  // the first call. False at the end or on an error.
  bool Next();
  const std::string& Name() const;
  // What the current entry is, never following a link (see fs::WalkFolder::Kind).
  EntryType Kind();
  // Details of the current entry itself, never through a link: a link to a folder carries
  // kAttrDirectory and kAttrReparsePoint, as with fs::WalkFolder::StatEntry.
  bool StatCurrent(EntryInfo& out);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zelvo::fs
