#include <ostream>

#include "browser/ScanFolder.h"
#include "browser/ScanLine.h"
#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "cli/Table.h"
#include "pictures/ExtensionRepair.h"
#include "pictures/PicFileType.h"
#include "platform/Fs.h"

namespace zelvo::cli {
namespace {

struct TypedFile {
  std::string name;
  std::string sizeText;
  std::string time;
  std::string path;
  std::string type;
  std::string error;  // the reason when the file could not be read
};

// The folder's files with their detected types, in scan order, as the picture tab lists them.
std::vector<TypedFile> TypeFiles(const std::string& folder) {
  std::vector<TypedFile> files;
  ForEachLine(ScanFolder(folder), [&](std::string_view line) {
    const ScanLine s = SplitScanLine(line);
    if (s.kind != kFileMark) return;
    TypedFile f;
    f.name = std::string(NameField(s.rest));
    f.sizeText = std::string(SizeField(s.rest));
    f.time = std::string(s.time);
    f.path = folder + f.name;
    try {
      f.type = GetPicFileType(f.path);
    } catch (const std::exception& e) {
      f.type = kTypeError;
      f.error = e.what();
    }
    files.push_back(std::move(f));
  });
  return files;
}

}  // namespace

int RunTypes(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {"--json"}, {});
  bool failed = false;
  const std::string folder = FolderArgument(args.Positional(), io, failed);
  if (failed) return kExitFailed;
  std::vector<std::vector<std::string>> table;
  int unreadable = 0;
  for (const TypedFile& f : TypeFiles(folder)) {
    if (!f.error.empty()) {
      ++unreadable;
      io.err << "zelvo-cli: " << f.error << "\n";
    }
    if (args.Has("--json")) {
      io.out << JsonObject()
                    .Add("name", f.name)
                    .Add("size", SizeTextValue(f.sizeText))
                    .Add("time", IsoTime(f.time))
                    .Add("type", f.type)
                    .Add("path", f.path)
                    .Text()
             << '\n';
    } else {
      table.push_back({f.type, f.sizeText, f.time, f.path});
    }
  }
  PrintTable(io.out, table, {false, true, false, false});
  return unreadable ? kExitFailed : kExitDone;
}

int RunRepair(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {"--dry-run", "--json"}, {});
  bool failed = false;
  const std::string folder = FolderArgument(args.Positional(), io, failed);
  if (failed) return kExitFailed;
  const bool dryRun = args.Has("--dry-run");
  int failures = 0;
  for (const TypedFile& f : TypeFiles(folder)) {
    std::string outcome;  // renamed, planned, kept, failed
    std::string reason;
    std::string target = RepairedPath(f.path, f.type);
    if (!f.error.empty()) {
      outcome = "kept";
      reason = f.error;
    } else if (target.empty()) {
      outcome = "kept";
      reason = f.type == kTypeNone || f.type == kTypeError ? "type " + f.type : "already named ." + f.type;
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
  return failures ? kExitFailed : kExitDone;
}

}  // namespace zelvo::cli
