#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/PathSep.h"

#ifdef _WIN32
// windows.h maps DeleteFile, CopyFile and the like to their W functions with macros, which would
// rename the functions below in any file that includes both. Take it in here, before them, and
// drop those macros; a later include of windows.h then changes nothing.
#include <windows.h>
#undef DeleteFile
#undef CopyFile
#undef MoveFile
#undef CreateDirectory
#undef RemoveDirectory
#endif

// The file system, as the rest of the program sees it. All paths are UTF-8; the Win32 body
// converts them to UTF-16 and calls the wide API, so names outside any code page work.
namespace zelvo::fs {

// Attribute bits in the Win32 layout. The POSIX body maps its own notions onto them:
// read-only is "the owner may not write", hidden is "the name starts with a dot", and there is
// no system attribute.
enum Attr : uint32_t {
  kAttrReadOnly = 0x1,
  kAttrHidden = 0x2,
  kAttrSystem = 0x4,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
  kAttrReparsePoint = 0x400,
};
inline constexpr uint32_t kInvalidAttributes = 0xFFFFFFFFu;

// A last-write time: seconds since 1970-01-01 00:00 UTC, negative before that.
using FileTime = int64_t;

struct LocalTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;  // 0..59 (60 for a leap second where the platform gives one)
};

// Converts a file time to the user's local time, for any year the platform can represent.
LocalTime ToLocalTime(FileTime t);

// What a directory entry is, as far as the entry itself tells without a further system call.
enum class EntryType {
  File,
  Directory,
  Link,     // a symbolic link, junction or other reparse point
  Unknown,  // the file system did not say; Stat() tells
};

struct EntryInfo {
  uint32_t attributes = 0;  // kAttr* bits
  uint64_t size = 0;        // full 64-bit size in bytes; 0 for folders
  FileTime mtime = 0;       // last-write time

  bool IsDirectory() const { return (attributes & kAttrDirectory) != 0; }
  bool IsLink() const { return (attributes & kAttrReparsePoint) != 0; }
};

// True where a folder's listing itself holds each entry's details, so that DirReader::Stat costs
// no system call (Windows); false where each Stat is a call of its own (POSIX).
#ifdef _WIN32
inline constexpr bool kListingHoldsDetails = true;
#else
inline constexpr bool kListingHoldsDetails = false;
#endif

// Reads the entries of one folder, one at a time, in the order the file system gives them.
// "." and ".." are never returned. The folder stays open for the reader's lifetime.
class DirReader {
 public:
  // `folder` may end in the separator or not.
  explicit DirReader(const std::string& folder);
  ~DirReader();
  DirReader(const DirReader&) = delete;
  DirReader& operator=(const DirReader&) = delete;

  bool IsOpen() const;

  // Moves to the next entry. Returns false at the end of the folder or on a read error
  // (ErrorCode() then tells which: 0 at the plain end).
  bool Next();

  // The current entry's name, without any folder part.
  const std::string& Name() const;

  // The current entry's kind from the directory entry itself (d_type on Linux, the find data on
  // Windows): no extra system call.
  EntryType Type() const;

  // The current entry's details. On POSIX this is one fstatat() relative to the open folder; on
  // Windows the find data already holds them.
  // With followLinks, a link to a folder reports the folder (attributes keep kAttrReparsePoint),
  // a link to a file reports the file's size and time, and a dangling link reports itself as a
  // file of size 0. Without it, a link reports itself. On Windows a reparse point always
  // reports itself, as the platform does.
  bool Stat(EntryInfo& out, bool followLinks) const;

  // errno or GetLastError() of the last failure to open or read the folder; 0 when none.
  int ErrorCode() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Attributes of the entry at `path`, not following a final link (a link to a folder reports
// kAttrDirectory | kAttrReparsePoint, as Windows does for a junction). kInvalidAttributes when
// there is no such entry.
uint32_t GetAttributes(const std::string& path);

// Sets the read-only, hidden, system and archive bits of `path` to those of `attributes`.
// POSIX: only read-only has a meaning there (clearing it gives the owner write permission);
// a link itself is left unchanged.
bool SetAttributes(const std::string& path, uint32_t attributes);

// Details of the entry at `path` (see DirReader::Stat for followLinks).
bool Stat(const std::string& path, EntryInfo& out, bool followLinks);

bool Exists(const std::string& path);       // any entry, a dangling link included
bool IsDirectory(const std::string& path);  // an existing folder, following links
bool IsFile(const std::string& path);       // an existing entry that is not a folder (following links)

// Deletes a file, or a link of any kind (a link to a folder included) without touching its target.
bool DeleteFile(const std::string& path);
// Removes an empty folder.
bool RemoveDirectory(const std::string& path);
// Creates one folder; its parent must exist.
bool CreateDirectory(const std::string& path);
// Creates a folder together with every missing folder above it. True when it exists afterwards.
bool CreateDirectories(const std::string& path);

// Copies one file with its times and attributes, as the platform's own copy does.
// With failIfExists an existing target is left untouched and the call fails.
bool CopyFile(const std::string& source, const std::string& target, bool failIfExists);

// Moves (renames) an entry. Never replaces an existing target: fails instead.
bool MoveFile(const std::string& source, const std::string& target);

// Symbolic links. ReadLink gives the stored target text. CreateSymlink may be refused by the
// platform (false), as Windows does without the right privilege.
bool ReadLink(const std::string& link, std::string& target);
bool CreateSymlink(const std::string& target, const std::string& link, bool targetIsDirectory);

// System error codes that the core names itself: errno values on POSIX, Win32 codes on Windows,
// so that ErrorText() gives the system's own words for them.
#ifdef _WIN32
inline constexpr int kErrorNotFound = ERROR_FILE_NOT_FOUND;
inline constexpr int kErrorNoPath = ERROR_PATH_NOT_FOUND;  // a folder on the way is missing
inline constexpr int kErrorExists = ERROR_FILE_EXISTS;
inline constexpr int kErrorIsFolder =
    ERROR_ACCESS_DENIED;                                 // what the system gives for a folder used as a file
inline constexpr int kErrorNotFolder = ERROR_DIRECTORY;  // also what opening a link as a folder gives
inline constexpr int kErrorIsLink = 681;                 // ERROR_STOPPED_ON_SYMLINK: a link, not followed
inline constexpr int kErrorNotRegular = ERROR_INVALID_FUNCTION;
#else
inline constexpr int kErrorNotFound = ENOENT;
inline constexpr int kErrorNoPath = ENOENT;
inline constexpr int kErrorExists = EEXIST;
inline constexpr int kErrorIsFolder = EISDIR;
inline constexpr int kErrorNotFolder = ENOTDIR;
inline constexpr int kErrorIsLink = ELOOP;  // what opening a link without following it gives
inline constexpr int kErrorNotRegular = EINVAL;
#endif

// The error code of the calling thread's last failed call (errno / GetLastError()).
int LastError();
// The system's text for an error code, without a trailing line break.
std::string ErrorText(int code);

// True for a path that names the same place whatever the current directory is
// ("/x" on POSIX; "C:\x" or "\\server\share\x" on Windows).
bool IsAbsolute(const std::string& path);

// The folder that holds the running program's file, ending in the separator.
std::string ProgramFolder();
// The current user's home folder, without a trailing separator ("" when unknown).
std::string HomeFolder();
// The home folder that the user database gives for the account the program runs as, which may
// differ from HomeFolder() (under sudo, in services); "" when unknown. Windows: the profile folder.
std::string AccountHomeFolder();
// True when the folder `path` is the root of a mounted file system (a bind mount included) or of a
// volume.
bool IsMountPoint(const std::string& path);

// Opens `path` for reading only and reads up to `n` bytes from its start into `buffer`.
// Returns the number of bytes read, or -1 when the file cannot be opened or read
// (`error` then holds the system's error code).
// Only a regular file is ever opened for reading: a FIFO, socket or device (also one a link
// leads to) is refused with kErrorNotRegular before anything opens it, a folder with
// kErrorIsFolder, and with `followLinks` false a link itself with kErrorIsLink. On Windows a
// device name ("\\.\", "CON", "NUL", "COM1") is refused the same way.
long long ReadHead(const std::string& path, void* buffer, std::size_t n, int& error, bool followLinks = true);

// A file opened for plain byte-stream reading or writing; closed when destroyed.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  // Opens an existing regular file (following links) for reading only; other programs may go on
  // reading it. A folder, FIFO, socket or device is refused as ReadHead refuses it, never opened.
  bool OpenRead(const std::string& path);
  // Creates a new file for writing. With exclusive, an existing entry makes it fail (the name is
  // claimed atomically); otherwise an existing file is truncated.
  bool Create(const std::string& path, bool exclusive);

  bool IsOpen() const;
  // Bytes read (0 at the end), or -1 on an error.
  long long Read(void* buffer, std::size_t n);
  // True only when all n bytes were written.
  bool WriteAll(const void* buffer, std::size_t n);
  // Copies the rest of `source` into this file with the fastest means the platform has.
  // True only when everything was copied.
  bool CopyFrom(File& source);
  bool Close();

#ifdef _WIN32
  using Handle = void*;
#else
  using Handle = int;
#endif
  Handle NativeHandle() const {
    return handle_;
  }

 private:
  // Copies the rest of `source` with plain reads and writes through a 1 MiB buffer, where the
  // platform has no faster means for this pair of files.
  bool CopyThroughBuffer(File& source);

#ifdef _WIN32
  Handle handle_ = reinterpret_cast<void*>(static_cast<intptr_t>(-1));
#else
  Handle handle_ = -1;
#endif
};

// Joins a folder and a name with exactly one separator between them.
std::string JoinPath(const std::string& folder, const std::string& name);

// ---- Tree walks relative to open folders (the copy and delete walks) ----

// Identifies a file-system object whatever path reaches it (device and inode on POSIX, volume
// serial number and file index on Windows).
struct FileId {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileId&) const = default;
};
// The identity of the entry at `path`, following links. False when there is none.
bool GetFileId(const std::string& path, FileId& out);
// The absolute path of `path` with every link resolved and no "." or ".." part. False when the
// path names nothing.
bool RealPath(const std::string& path, std::string& out);

// What the copy of one file tells while it runs (the core's Progress speaks through it; the
// platform layer knows nothing of the core).
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void Bytes(uint64_t bytes) = 0;
  virtual bool StopRequested() const = 0;
};

// The names a copy may take, tried in turn: the name for attempt 0, 1, ..., "" when no more.
using NameSeries = std::function<std::string(unsigned attempt)>;

// A walk holds at most this many folders of its way down open; below that depth each level
// closes its parent while it is inside a sub-folder and takes it up again afterwards
// (WalkFolder::Suspend and Resume), so that trees of any depth need only a few handles.
inline constexpr int kWalkHeldLevels = 48;

// How a file copy made by WalkFolder::CopyFileTo ended.
enum class CopyOutcome {
  Done,       // the copy stands complete under its name
  NameTaken,  // something of that name exists in the target folder: nothing was written
  Failed,     // an error (ErrorCode() of the source folder tells it): nothing is left behind
  Stopped,    // the progress asked to stop: nothing is left behind
};

// A folder held open while a walk is inside it. Its entries are read, opened, created and
// removed relative to it, so that no path is looked up again for every entry, a link met inside
// is never followed, and the process's current directory is never used.
//
// The folder's names are read completely at the first Next(), so that the walk can close the
// folder while it is inside a sub-folder (Suspend) and take it up again from there (Resume):
// a walk then holds a bounded number of handles whatever the depth of the tree.
class WalkFolder {
 public:
  WalkFolder();
  ~WalkFolder();
  WalkFolder(const WalkFolder&) = delete;
  WalkFolder& operator=(const WalkFolder&) = delete;

  // Opens the folder at `path` (a final link is followed: this is the folder the caller named).
  // Paths of any length work.
  bool Open(const std::string& path);
  // Opens the folder at `path` that holds the entry named by its last part (which it returns in
  // `name`): the parent of "/a/b" is "/a", with name "b". Links on the way are followed.
  bool OpenHolderOf(const std::string& path, std::string& name);
  // Opens the sub-folder `name` of `parent`. A link is never followed: the call fails for one.
  bool OpenChild(const WalkFolder& parent, const std::string& name);
  // OpenChild for walks that keep the path of where they are themselves: the folder keeps no
  // path of its own (Path() is empty), so that a chain of any depth costs no path per level.
  bool OpenChildUnnamed(const WalkFolder& parent, const std::string& name);
  // Closes the folder (before the folder itself is removed).
  void Close();
  bool IsOpen() const;
  // errno or GetLastError() of the last failure; 0 when none. After Next() has returned false,
  // 0 means that every entry was read and anything else that the reading failed midway.
  int ErrorCode() const;
  // The path the folder was opened under, for messages.
  const std::string& Path() const;
  // The identity of the folder itself (see FileId).
  bool Id(FileId& out) const;

  // Closes the folder's handle and keeps what was read of it (its names, the position in them,
  // its identity). Nothing but Resume() may be called until then.
  void Suspend();
  bool IsSuspended() const;
  // Opens the suspended folder again as the folder that holds `child` (a folder opened with
  // OpenChild from this one and still open), provided it is still the very same folder; fails
  // otherwise, as when the child was moved elsewhere meanwhile.
  bool Resume(const WalkFolder& child);

  // True when the open sub-folder `child` lies on the same mounted file system as this folder
  // (a bind mount of the same device counts as another one).
  bool SameMount(const WalkFolder& child) const;

  // Moves to the next entry ("." and ".." are never returned). False at the end or on an error.
  bool Next();
  // The current entry's name.
  const std::string& Name() const;
  // What the current entry is, never following a link: File (a plain file), Directory, Link,
  // or Unknown for anything else (a pipe, socket or device).
  EntryType Kind();
  // What the entry `name` of this folder is, never following a link; false when there is none.
  bool KindOf(const std::string& name, EntryType& out) const;
  // Details of the entry `name` of this folder (see DirReader::Stat for followLinks).
  bool StatEntry(const std::string& name, EntryInfo& out, bool followLinks) const;

  // Deletes the file or link `name` of this folder (a link to a folder included, its target
  // untouched).
  bool DeleteEntry(const std::string& name);
  // Removes the empty sub-folder `name`.
  bool RemoveSubfolder(const std::string& name);
  // Creates the sub-folder `name`; fails when anything of that name exists.
  bool CreateSubfolder(const std::string& name);
  // Clears the read-only, hidden and system attributes of the entry `name`, which the walk saw
  // as `expected`. The entry is opened as itself (never through a link) and changed through that
  // handle; an entry that is now of another kind is left as it is, and the call fails with
  // kErrorIsLink (a link), kErrorIsFolder or kErrorNotFolder. POSIX: only a folder is changed,
  // its owner getting read, write and search permission (removing an entry asks nothing of the
  // entry's own mode); no other bit is ever added.
  bool ClearReadOnly(const std::string& name, EntryType expected);
  // Makes entries of this folder removable: POSIX gives the owner write and enter permission on
  // the folder itself; Windows needs nothing for that.
  bool AllowRemovingEntries();
  // Copies the plain file `name` into `target` under a name of `names`, with its last-write time and
  // its attributes (read-only included; set-user-ID and set-group-ID bits are dropped); on POSIX
  // the holes of a sparse file stay holes (on Windows the copy holds the same bytes, its holes
  // written out as zeros). The copy appears under `targetName` only once it is complete, and
  // never replaces anything. With followLink, a link `name` is copied as the file it points at.
  // `progress` (may be null) hears of the bytes copied and is asked between chunks whether to
  // stop. On Failed, LastError() tells why.
  //
  // `names` gives the names to try in turn (attempt 0, 1, ...; "" when there is none left): a
  // name taken by anything but a folder moves on to the next, a name taken by a folder ends the
  // copy with NameTaken. The name the copy got goes to `made` (when not null).
  CopyOutcome CopyFileTo(const std::string& name, const WalkFolder& target, const NameSeries& names,
                         ProgressSink* progress, bool followLink = false, std::string* made = nullptr);
  // Recreates the link `name` in `target` with the same stored target text. Fails when the
  // platform refuses to make links or the name is taken there.
  bool CopyLinkTo(const std::string& name, const WalkFolder& target);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// ---- Renaming a file that was examined before ----

// What the file that ReadHeadAndFacts read was, asked of the open file itself (for a link, of
// the file it points at).
struct HeadFacts {
  FileId id;
  uint64_t size = 0;   // in bytes
  FileTime mtime = 0;  // the last-write time
};

// ReadHead that also tells what the file it read was: its identity, size and last-write time.
long long ReadHeadAndFacts(const std::string& path, void* buffer, std::size_t n, int& error, HeadFacts& facts,
                           bool followLinks = true);

enum class CheckedRename {
  Renamed,      // done
  NotTheSame,   // the folder or the entry is no longer the plain file that was examined: a link,
                // a folder, or another file or folder of another identity (nothing was renamed)
  TargetTaken,  // something of the new name exists (it was left as it was)
  Failed,       // the system refused (LastError() tells why)
};

// Renames the plain file `name` of the folder `folder` to `newName` in the same folder, but only
// when the folder is still the one whose identity is `folderId` and the entry is still the plain
// file `fileId` (never a link, whatever it points to). Works relative to the open folder, and
// never replaces an existing entry.
// POSIX has no rename by handle: the entry is checked just before and just after the rename, and
// an entry that was swapped in between is put back under its old name.
CheckedRename RenameExaminedFile(const std::string& folder, const FileId& folderId, const std::string& name,
                                 const FileId& fileId, const std::string& newName);

}  // namespace zelvo::fs
