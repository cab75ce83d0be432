#include <ostream>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "fileops/FolderDelete.h"
#include "fileops/PasteEntry.h"
#include "fileops/PathParts.h"
#include "fileops/StatusTexts.h"
#include "platform/Fs.h"

namespace zelvo::cli {
namespace {

// The absolute form of a path typed on the command line: its folder resolved against the
// current directory, its last part kept as typed, so that a link is named, not followed.
// "" when the folder does not exist.
std::string Absolute(const std::string& typed) {
  const std::string path = WithoutTrailingSeparators(typed);
  const std::string name = NamePart(path);
  std::string resolved;
  if (name.empty() || name == "." || name == "..")
    return fs::RealPath(path, resolved) ? resolved : std::string();
  const std::string folder = FolderPart(path);
  if (!fs::RealPath(folder.empty() ? std::string(".") : folder, resolved)) return {};
  return fs::JoinPath(resolved, name);
}

}  // namespace

bool IsFileSystemRoot(const std::string& path) {
  // A root is its own parent.
  std::string self, parent;
  return fs::RealPath(path, self) && fs::RealPath(fs::JoinPath(path, ".."), parent) && self == parent;
}

int RunCopy(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {}, {"--into"});
  const auto into = args.Value("--into");
  if (!into) throw UsageError("--into FOLDER is required");
  if (args.Positional().empty()) throw UsageError("expected at least one SOURCE");
  std::string target = Absolute(*into);
  if (target.empty() || !fs::IsDirectory(target))
    return Fail(io, "cannot paste into '" + *into + "': not a folder");
  if (target.back() != kPathSep) target.push_back(kPathSep);

  int failures = 0;
  for (const std::string& source : args.Positional()) {
    const std::string path = Absolute(source);
    if (path.empty() || !fs::Exists(path)) {
      ++failures;
      io.err << "zelvo-cli: cannot copy '" << source << "': no such file or folder\n";
      continue;
    }
    // As the copy list writes them: a folder entry ends in the separator.
    const std::string entry = fs::IsDirectory(path) ? path + kPathSep : path;
    const PasteEntryResult r = PasteEntry(entry, target);
    if (!r.ok) {
      ++failures;
      io.err << "zelvo-cli: copying '" << source << "' into '" << *into << "' failed\n";
    }
    if (!r.status.empty()) {
      io.out << r.status << '\n';
    } else if (r.ok) {
      io.out << "粘贴文件夹: \"" << entry << "\" -> \"" << r.target << "\" 成功!\n";
    } else {
      io.out << "粘贴文件夹: \"" << entry << "\" 失败!\n";
    }
  }
  return failures ? kExitFailed : kExitDone;
}

int RunDelete(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {}, {});
  if (args.Positional().empty()) throw UsageError("expected at least one PATH");
  int failures = 0;
  for (const std::string& typed : args.Positional()) {
    const std::string path = Absolute(typed);
    const uint32_t attributes = path.empty() ? fs::kInvalidAttributes : fs::GetAttributes(path);
    if (attributes == fs::kInvalidAttributes) {
      ++failures;
      io.err << "zelvo-cli: cannot delete '" << typed << "': no such file or folder\n";
      continue;
    }
    // A link to a folder carries the directory attribute: the folder walk removes only the link.
    const bool folder = (attributes & fs::kAttrDirectory) != 0;
    // A whole file system is never a sensible thing to delete, and one typing slip away ("/").
    if (folder && !(attributes & fs::kAttrReparsePoint) && IsFileSystemRoot(path)) {
      ++failures;
      io.err << "zelvo-cli: refusing to delete '" << typed << "': it is the root of a file system\n";
      continue;
    }
    const bool gone = folder ? DeleteFolderTree(path) : DeleteListedFile(path);
    if (!gone) {
      ++failures;
      io.err << "zelvo-cli: cannot delete '" << typed << "' completely\n";
    }
    io.out << (folder ? DeleteFolderStatus(path, gone) : DeleteFileStatus(path, gone)) << '\n';
  }
  return failures ? kExitFailed : kExitDone;
}

}  // namespace zelvo::cli
