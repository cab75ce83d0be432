/*
 * Two commands over the picture analysis of one folder. RunTypes prints the detected type of each
 * file, or only a count per type with --summary. RunRepair renames each file to the path
 * RepairedPath gives for its type, or with --dry-run only reports the plan. Both run
 * AnalysePictureFolder once, with the classic or the extended detection. Both drop the folder rows
 * and report an unreadable folder or unreadable files after the listing, which turns the exit code
 * into a failure.
 */
#include <ostream>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Escape.h"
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
  // Rows are copied, so the result does not depend on `scan` living on.
  for (const PictureRow& row : scan.rows)
    if (!row.folder) files.push_back(row);
  return files;
}

// The classic table of ten signatures with --classic, else the extended detection.
PicDetection DetectionOf(const Args& args) {
  return args.Has("--classic") ? PicDetection::Classic : PicDetection::Extended;
}

}  // namespace

int RunTypes(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {"--json", "--classic", "--summary"}, {});
  bool failed = false;
  const std::string folder = FolderArgument(args.Positional(), io, failed);
  if (failed) return kExitFailed;
  std::vector<std::vector<std::string>> table;
  const PictureScan scan = AnalysePictureFolder(folder, {}, DetectionOf(args));
  if (args.Has("--summary")) {
    // The count per type, as the picture tab shows it after an analysis.
    const std::string summary = TypeSummary(scan);
    // An empty summary prints no line at all.
    if (!summary.empty()) io.out << summary << '\n';
    // In this form only the unreadable files are reported as a failure.
    if (scan.unreadable) return Fail(io, scan.ErrorText());
    return kExitDone;
  }
  for (const PictureRow& f : FileRows(scan)) {
    if (args.Has("--json")) {
      io.out << JsonObject()
                    .AddName("name", f.name)
                    .Add("size", f.bytes)
                    .Add("time", IsoTime(f.mtime))
                    .Add("type", f.type)
                    .AddName("path", f.path)
                    .Text()
             << '\n';
    } else {
      // The table has no header row. In JSON mode it stays empty, and PrintTable then prints
      // nothing.
      table.push_back({f.type, f.sizeText, f.time, ShownOut(io, f.path)});
    }
  }
  PrintTable(io.out, table, {false, true, false, false});
  // The errors come after the listing, so what could be read is still shown.
  if (scan.folderError) FolderFailure(io, folder, scan.folderError);
  if (scan.unreadable) Fail(io, scan.ErrorText());
  return scan.folderError || scan.unreadable ? kExitFailed : kExitDone;
}

int RunRepair(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {"--dry-run", "--json", "--classic"}, {});
  bool failed = false;
  const std::string folder = FolderArgument(args.Positional(), io, failed);
  if (failed) return kExitFailed;
  const bool dryRun = args.Has("--dry-run");
  int failures = 0;
  const PictureScan scan = AnalysePictureFolder(folder, {}, DetectionOf(args));
  for (const PictureRow& f : FileRows(scan)) {
    std::string outcome;  // renamed, planned, kept, failed
    std::string reason;
    // An empty target means no new name is due for this file.
    std::string target = RepairedPath(f.path, f.type);
    if (target.empty()) {
      outcome = "kept";
      reason = RepairRow(scan, f).reason;  // renames nothing: no repair is due
    } else if (fs::Exists(target)) {
      outcome = "kept";
      reason = "'" + target + "' exists";
    } else if (dryRun) {
      outcome = "planned";
    } else {
      // Renamed only while the entry is still the plain file that was analysed, never replacing.
      const RepairOutcome done = RepairRow(scan, f);
      if (done.result == RepairResult::Renamed) {
        outcome = "renamed";
      } else if (done.result == RepairResult::TargetTaken) {
        outcome = "kept";
        reason = done.reason;
      } else {
        outcome = "failed";
        reason = done.reason;
        ++failures;
        // Each failure is reported as it happens, and the loop goes on with the next file.
        Fail(io, "cannot rename '" + f.path + "': " + reason);
      }
    }
    if (args.Has("--json")) {
      JsonObject o;
      o.AddName("path", f.path).Add("type", f.type).Add("outcome", outcome);
      // A target appears only where a rename happened or is planned.
      if (outcome == "renamed" || outcome == "planned") o.AddName("target", target);
      if (!reason.empty()) o.Add("reason", reason);
      io.out << o.Text() << '\n';
    } else if (outcome == "renamed" || outcome == "planned") {
      io.out << outcome << ": " << ShownOut(io, f.path) << " -> " << ShownOut(io, target) << '\n';
    } else {
      io.out << outcome << ": " << ShownOut(io, f.path) << " (" << ShownOut(io, reason) << ")\n";
    }
  }
  if (scan.folderError) FolderFailure(io, folder, scan.folderError);
  if (scan.unreadable) Fail(io, scan.ErrorText());
  // Any failed rename, unreadable folder or unreadable file makes the exit code a failure.
  return failures || scan.folderError || scan.unreadable ? kExitFailed : kExitDone;
}

}  // namespace zelvo::cli
