/*
 * Maps each detected type text to the file-name extensions it may already go by, and renames a
 * file by appending "." and its type only when its name carries none of them. FindType and
 * HasExtensionOfType look types up in one table; RepairedPath decides the new path;
 * RepairExaminedFile performs a rename checked against the folder and file identities and turns
 * its result into a RepairOutcome. RepairRow feeds it from a scan row, RepairExtension from a bare
 * path that it first stats and identifies.
 */
#include "pictures/ExtensionRepair.h"

#include <span>
#include <string_view>

#include "browser/FileTypeIcons.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

struct TypeExtensions {
  std::string_view type;
  std::span<const std::string_view> extensions;
};

constexpr std::string_view kJpg[] = {".jpg", ".jpeg", ".jpe", ".jfif"};
// TIFF and the camera raw formats built on it, which must keep their own names.
constexpr std::string_view kTiff[] = {".tif", ".tiff", ".dng", ".cr2", ".nef",
                                      ".arw", ".orf",  ".rw2", ".pef", ".srw"};
constexpr std::string_view kBmp[] = {".bmp", ".dib"};
constexpr std::string_view kPng[] = {".png"};
constexpr std::string_view kGif[] = {".gif"};
constexpr std::string_view kPcx[] = {".pcx"};
constexpr std::string_view kPsd[] = {".psd"};
constexpr std::string_view kRas[] = {".ras", ".sun"};
constexpr std::string_view kSgi[] = {".sgi", ".rgb", ".rgba", ".bw"};
constexpr std::string_view kSwf[] = {".swf"};
constexpr std::string_view kWebp[] = {".webp"};
constexpr std::string_view kHeic[] = {".heic", ".heif", ".hif"};
constexpr std::string_view kAvif[] = {".avif"};
constexpr std::string_view kJxl[] = {".jxl"};
constexpr std::string_view kIco[] = {".ico"};
constexpr std::string_view kCur[] = {".cur"};
constexpr std::string_view kPsb[] = {".psb"};
constexpr std::string_view kDds[] = {".dds"};
constexpr std::string_view kQoi[] = {".qoi"};
// Programs, libraries and drivers: the DOS header that "exe" and "sys" come from is the same.
constexpr std::string_view kProgram[] = {".exe", ".dll", ".sys", ".com", ".scr",
                                         ".ocx", ".cpl", ".drv", ".efi"};

// "exe" and "sys" share kProgram, so a driver named .dll or a program named .sys keeps its name; a
// type text absent here is never appended.
constexpr TypeExtensions kTypes[] = {
    {"jpg", kJpg},   {"tiff", kTiff}, {"bmp", kBmp},   {"png", kPng}, {"gif", kGif},     {"pcx", kPcx},
    {"psd", kPsd},   {"ras", kRas},   {"sgi", kSgi},   {"swf", kSwf}, {"exe", kProgram}, {"sys", kProgram},
    {"webp", kWebp}, {"heic", kHeic}, {"avif", kAvif}, {"jxl", kJxl}, {"ico", kIco},     {"cur", kCur},
    {"psb", kPsb},   {"dds", kDds},   {"qoi", kQoi},
};

// Linear search by exact, case-sensitive match of the type text, so "JPG" finds nothing and yields
// nullptr.
const TypeExtensions* FindType(const std::string& type) {
  for (const TypeExtensions& t : kTypes)
    if (t.type == type) return &t;
  return nullptr;
}

// Keeps only the text after the last separator, so a dot in a folder name never counts as the
// extension; a path without a separator is its own name.
std::string NameOf(const std::string& path) {
  const std::size_t sep = path.rfind(kPathSep);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

}  // namespace

bool HasExtensionOfType(const std::string& fileName, const std::string& type) {
  const TypeExtensions* t = FindType(type);
  if (!t) return false;
  // For a match, ext must include the leading dot, as every table entry does.
  const std::string ext = LowerExtension(fileName);
  for (std::string_view e : t->extensions)
    if (e == ext) return true;
  return false;
}

std::string RepairedPath(const std::string& path, const std::string& type) {
  if (!FindType(type)) return {};  // "None", "Error" and anything unknown are never appended
  // Examples: "photo.JPEG" with "jpg" gives "", "photo" with "jpg" gives "photo.jpg", and
  // "scan.jpg" with "png" gives "scan.jpg.png".
  if (HasExtensionOfType(NameOf(path), type)) return {};
  return path + "." + type;
}

RepairOutcome RepairExaminedFile(const std::string& folder, const fs::FileId& folderId,
                                 const std::string& name, const fs::FileId& fileId, const std::string& type) {
  RepairOutcome out;
  const std::string path = folder + name;
  out.target = RepairedPath(path, type);
  // An empty target leaves result at its default NotDue, and nothing on disk is touched; the
  // reason is chosen by the type text alone.
  if (out.target.empty()) {
    out.reason = type == kTypeNone    ? "no known type"
                 : type == kTypeError ? "empty or unreadable"
                                      : "already named for " + type;
    return out;
  }
  // The new name is built from name, because the rename works inside folder; target still holds
  // the full path, reported even when the rename does not happen.
  switch (fs::RenameExaminedFile(folder, folderId, name, fileId, name + "." + type)) {
    case fs::CheckedRename::Renamed:
      out.result = RepairResult::Renamed;
      break;
    case fs::CheckedRename::TargetTaken:
      out.result = RepairResult::TargetTaken;
      out.reason = "'" + out.target + "' exists";
      break;
    case fs::CheckedRename::NotTheSame:
      out.result = RepairResult::Changed;
      out.reason =
          "it is no longer the file that was analysed (a link, a folder or another file is there now)";
      break;
    case fs::CheckedRename::Failed:
      out.result = RepairResult::Failed;
      out.error = fs::LastError();
      out.reason = fs::ErrorText(out.error);
      break;
  }
  return out;
}

RepairOutcome RepairRow(const PictureScan& scan, const PictureRow& row) {
  // The checked rename needs both identities, so a folder row, an unidentified file or an
  // unidentified folder returns NotDue at once.
  if (row.folder || !row.identified || !scan.folderIdentified) {
    RepairOutcome out;
    out.reason = row.folder ? "a folder" : "empty or unreadable";
    return out;
  }
  return RepairExaminedFile(scan.folder, scan.folderId, row.name, row.id, row.type);
}

std::string RepairExtension(const std::string& path, const std::string& type) {
  const std::size_t sep = path.rfind(kPathSep);
  // Without a separator the file lies in the current directory, so "." plus the separator keeps
  // folder + name naming the same file.
  const std::string folder = sep == std::string::npos ? std::string(".") + kPathSep : path.substr(0, sep + 1);
  fs::FileId folderId, fileId;
  fs::EntryInfo info;
  // The file as it is now: a plain file, never a link or a folder.
  if (!fs::Stat(path, info, false) || info.IsLink() || info.IsDirectory() || !fs::GetFileId(path, fileId) ||
      !fs::GetFileId(folder, folderId))
    return {};
  const RepairOutcome out = RepairExaminedFile(folder, folderId, NameOf(path), fileId, type);
  // Every outcome other than Renamed, including TargetTaken, Changed and Failed, collapses to "".
  return out.result == RepairResult::Renamed ? out.target : std::string();
}

}  // namespace zelvo
