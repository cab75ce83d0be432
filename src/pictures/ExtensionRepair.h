#pragma once

#include <string>
#include <vector>

#include "common/Progress.h"
#include "pictures/PictureScan.h"
#include "platform/Fs.h"

// The extension repair: appends a file's detected type to its name, but only where the name does
// not already carry an extension of that type, and never over an existing file.
namespace zelvo {

// True when the extension of `fileName` (from its last ".", compared without regard to ASCII
// case) is already one of those that `type` goes by: jpg .jpg .jpeg .jpe .jfif; tiff .tif .tiff;
// and the camera raw formats built on TIFF .dng .cr2 .nef .arw .orf .rw2 .pef .srw; bmp .bmp .dib;
// png; gif; pcx; psd; ras .ras .sun; sgi .sgi .rgb .rgba .bw; swf; exe and sys (the DOS header
// cannot tell programs, libraries and drivers apart) .exe .dll .sys .com .scr .ocx .cpl .drv
// .efi; webp; heic .heic .heif .hif; avif; jxl; ico; cur; psb; dds; qoi.
bool HasExtensionOfType(const std::string& fileName, const std::string& type);

// The path that the repair gives the file at `path` (its name followed by "." and the type), or
// "" when the file keeps its name: the type is "None", "Error" or unknown, or the name already
// has a fitting extension. Folder names play no part.
std::string RepairedPath(const std::string& path, const std::string& type);

// What became of one file that the repair was asked to rename.
enum class RepairResult {
  Renamed,      // renamed to `target`
  NotDue,       // kept: no known type, or its name already fits
  TargetTaken,  // kept: an entry of the new name exists, and is never replaced
  Changed,      // kept: no longer the plain file that was analysed (a link, a folder, another file)
  Failed,       // kept: the system refused
};
struct RepairOutcome {
  RepairResult result = RepairResult::NotDue;
  std::string target;  // the new path (also when it was not reached)
  std::string reason;  // why the file kept its name
  int error = 0;       // Failed: the system's error code
};

// Renames the file `name` of the analysed folder to name + "." + type where RepairedPath asks for
// it, but only while the folder and the file are still those the analysis read (`folderId`,
// `fileId`): a link, a folder, or anything swapped in since is never renamed, and an existing
// entry is never replaced.
RepairOutcome RepairExaminedFile(const std::string& folder, const fs::FileId& folderId,
                                 const std::string& name, const fs::FileId& fileId, const std::string& type);

// The repair of the file row `row` of `scan`. Rows without an identity (folders, unreadable
// files) are never renamed.
RepairOutcome RepairRow(const PictureScan& scan, const PictureRow& row);

// Renames the file at `path` to RepairedPath(), if it is a plain file (a link or folder keeps its
// name). Returns the new path, or "" when the file kept its name: no repair was due, the target
// exists (it is never replaced), or the rename failed.
std::string RepairExtension(const std::string& path, const std::string& type);

}  // namespace zelvo
