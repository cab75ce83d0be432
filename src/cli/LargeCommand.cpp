/*
 * Lists the large files FindLargeFiles finds under one folder, given a megabyte threshold, an
 * optional extension and exclusions. RunRunLarge checks the options and walks the tree while
 * CliWalkEvents feeds a Progress line and counts the folders that could not be read. It then
 * prints one of several forms: CSV, a per-extension summary as a table or JSON, or the files as
 * lines, a table or JSON objects. Ctrl+C ends the walk early. What was found is still printed, and
 * the exit code marks the interruption.
 */
#include <cstdio>
#include <ostream>

#include "browser/ScanLine.h"
#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Escape.h"
#include "cli/Json.h"
#include "cli/Progress.h"
#include "cli/Table.h"
#include "common/Text.h"
#include "finder/ExtensionSummary.h"
#include "finder/FindMaxFiles.h"
#include "finder/FoundFilesCsv.h"
#include "finder/StrFuncs.h"
#include "platform/Console.h"

namespace zelvo::cli {
namespace {

// Feeds the progress line, names each folder that could not be read, and stops the walk on
// Ctrl+C.
class CliWalkEvents final : public FindMaxFilesEvents {
 public:
  CliWalkEvents(Progress& progress, Io& io) : progress_(progress), io_(io) {}
  void FolderOpened(const std::string& folder) override { progress_.Folder(folder); }
  void EntrySeen() override { progress_.Entry(); }
  // The per-file count is not shown; the progress line counts entries instead.
  void FileCounted(int) override {}
  bool ShouldStop() override { return console::Interrupted(); }
  // The progress line is wiped first, so the error message is not written over it.
  void FolderUnreadable(const std::string& folder, int error) override {
    progress_.Finish();  // the line is drawn again from the next folder on
    FolderFailure(io_, folder, error);
    ++unreadable;
  }

  // Read by RunLarge once the walk has returned.
  int unreadable = 0;

 private:
  Progress& progress_;
  Io& io_;
};

// The found files, one a line: the found-file lines, a table, or JSON objects.
void PrintFound(const std::vector<EntryRecord>& found, bool asTable, bool json, Io& io) {
  std::vector<std::vector<std::string>> table;
  // Only the table form has a header. table is therefore empty in the other forms, and the check
  // at the end prints nothing for them.
  if (asTable) table.push_back({"NAME", "MB", "TIME", "PATH"});
  for (const EntryRecord& f : found) {
    // f.name holds the whole path; the name shown is the part after the last separator.
    const std::string& path = f.name;
    if (json) {
      // JSON gives both the rounded megabytes and the exact byte count, with the name and path
      // kept exact through AddName.
      io.out << JsonObject()
                    .AddName("name", TextAfterLast(path, kPathSep))
                    .Add("mb", RoundedMegabytes(f.bytes))
                    .Add("size", f.bytes)
                    .Add("time", IsoTime(f.mtime))
                    .AddName("path", path)
                    .Add("link", f.link)
                    .Text()
             << '\n';
    } else if (asTable) {
      table.push_back({ShownOut(io, TextAfterLast(path, kPathSep)), MegabyteText(f.bytes),
                       FormatScanTime(f.mtime), ShownOut(io, path)});
    } else {
      io.out << ShownOut(io, FoundFileLine(f)) << '\n';
    }
  }
  // With --table and nothing found, only the header line is printed.
  if (!table.empty()) PrintTable(io.out, table, {false, true, false, false});
}

// The found files per extension: count, bytes and share of all, largest first.
void PrintSummary(const std::vector<EntryRecord>& found, bool json, Io& io) {
  std::vector<std::vector<std::string>> table;
  // The header is pushed even for JSON, but the table is then never printed.
  table.push_back({"EXTENSION", "FILES", "BYTES", "SHARE"});
  for (const ExtensionTotal& t : SummariseByExtension(found)) {
    char share[16];
    // share is a fraction, so 0.1234 becomes "12.3%". In JSON it is written as that string, not as
    // a number.
    std::snprintf(share, sizeof share, "%.1f%%", t.share * 100);
    if (json) {
      io.out << JsonObject()
                    .AddName("extension", t.extension)
                    .Add("files", t.count)
                    .Add("size", t.bytes)
                    .Add("share", share)
                    .Text()
             << '\n';
    } else {
      table.push_back({ShownOut(io, ExtensionLabel(t.extension)), FormatThousands(t.count),
                       FormatThousands(t.bytes), share});
    }
  }
  if (!json) PrintTable(io.out, table, {false, true, true, true});
}

}  // namespace

int RunLarge(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {"--table", "--json", "--summary", "--csv", "--one-file-system"},
                  {"--min-mb", "--ext", "--exclude"});
  bool failed = false;
  const std::string folder = FolderArgument(args.Positional(), io, failed);
  if (failed) return kExitFailed;
  const auto minText = args.Value("--min-mb");
  if (!minText) throw UsageError("--min-mb N is required");
  int32_t threshold = 0;
  try {
    // A parse failure from StrToInt32 is reported as a usage error with its own message.
    threshold = StrToInt32(*minText);
  } catch (const std::exception& e) {
    throw UsageError(e.what());
  }
  std::string ext = args.Value("--ext").value_or(kAnyExtension);
  if (ext.empty() || ext[0] != '.') throw UsageError("--ext takes an extension with its dot, such as .iso");
  if (args.Has("--table") && args.Has("--json")) throw UsageError("--table and --json cannot go together");
  // CSV is its own output form, so it cannot be combined with any of the other output switches.
  if (args.Has("--csv") && (args.Has("--table") || args.Has("--json") || args.Has("--summary")))
    throw UsageError("--csv goes alone, without --table, --json or --summary");
  WalkOptions walk;
  walk.exclude = NamePatterns(args.Values("--exclude"));
  walk.oneFileSystem = args.Has("--one-file-system");

  std::vector<EntryRecord> found;
  int unreadable = 0;
  // Ctrl+C stops the walk with what it found so far; the other commands end as usual.
  console::CatchInterrupt();
  {
    // Inside its own block so that Progress is destroyed, and its line wiped, before any result is
    // printed.
    Progress progress(io);
    CliWalkEvents events(progress, io);
    found = FindLargeFiles(folder, ext, threshold, events, walk);
    unreadable = events.unreadable;
  }

  if (args.Has("--csv")) {
    io.out << FoundFilesCsv(found, CsvReader::Program);
  } else if (args.Has("--summary")) {
    PrintSummary(found, args.Has("--json"), io);
  } else {
    PrintFound(found, args.Has("--table"), args.Has("--json"), io);
  }
  // Standard output is flushed first, so the listing is written before the message on standard
  // error.
  if (console::Interrupted()) {
    io.out.flush();
    io.err << "zelvo-cli: stopped by Ctrl+C; " << found.size() << " files found so far\n";
    return kExitInterrupted;
  }
  // The folders named above were left out: the listing is not the whole tree.
  return unreadable ? kExitFailed : kExitDone;
}

}  // namespace zelvo::cli
