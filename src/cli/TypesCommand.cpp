#include <ostream>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "cli/Table.h"
#include "pictures/ExtensionRepair.h"
#include "pictures/PicFileType.h"
#include "pictures/PictureScan.h"
#include "platform/Fs.h"

namespace zelvo::cli {
namespace {

// The folder's file rows of the picture analysis (folder rows left out).
std::vector<PictureRow> FileRows(const PictureScan& scan) {
  std::vector<PictureRow> files;
  for (const PictureRow& row : scan.rows)
    if (!row.folder) files.push_back(row);
  return files;
}

}  // namespace

int RunTypes(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {"--json"}, {});
  bool failed = false;
  const std::string folder = FolderArgument(args.Positional(), io, failed);
  if (failed) return kExitFailed;
  std::vector<std::vector<std::string>> table;
  const PictureScan scan = AnalysePictureFolder(folder);
  for (const PictureRow& f : FileRows(scan)) {
    if (args.Has("--json")) {
      io.out << JsonObject()
                    .Add("name", f.name)
                    .Add("size", f.bytes)
                    .Add("time", IsoTime(f.mtime))
                    .Add("type", f.type)
                    .Add("path", f.path)
                    .Text()
             << '\n';
    } else {
      table.push_back({f.type, f.sizeText, f.time, f.path});
    }
  }
  PrintTable(io.out, table, {false, true, false, false});
  if (scan.unreadable) return Fail(io, scan.ErrorText());
  return kExitDone;
}

int RunRepair(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {"--dry-run", "--json"}, {});
  bool failed = false;
  const std::string folder = FolderArgument(args.Positional(), io, failed);
  if (failed) return kExitFailed;
  const bool dryRun = args.Has("--dry-run");
  int failures = 0;
  const PictureScan scan = AnalysePictureFolder(folder);
  for (const PictureRow& f : FileRows(scan)) {
    std::string outcome;  // renamed, planned, kept, failed
    std::string reason;
    std::string target = RepairedPath(f.path, f.type);
    if (target.empty()) {
      outcome = "kept";
      reason = f.type == kTypeNone    ? "no known type"
               : f.type == kTypeError ? "empty or unreadable"
                                      : "already named for " + f.type;
    } else if (fs::Exists(target)) {
      outcome = "kept";
      reason = "'" + target + "' exists";
    } else if (dryRun) {
      outcome = "planned";
    } else if (!RepairExtension(f.path, f.type).empty()) {
      outcome = "renamed";
    } else {
      outcome = "failed";
      reason = fs::ErrorText(fs::LastError());
      ++failures;
      io.err << "zelvo-cli: cannot rename '" << f.path << "': " << reason << '\n';
    }
    if (args.Has("--json")) {
      JsonObject o;
      o.Add("path", f.path).Add("type", f.type).Add("outcome", outcome);
      if (outcome == "renamed" || outcome == "planned") o.Add("target", target);
      if (!reason.empty()) o.Add("reason", reason);
      io.out << o.Text() << '\n';
    } else if (outcome == "renamed" || outcome == "planned") {
      io.out << outcome << ": " << f.path << " -> " << target << '\n';
    } else {
      io.out << outcome << ": " << f.path << " (" << reason << ")\n";
    }
  }
  if (scan.unreadable) Fail(io, scan.ErrorText());
  return failures || scan.unreadable ? kExitFailed : kExitDone;
}

}  // namespace zelvo::cli
