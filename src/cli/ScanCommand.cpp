#include <ostream>

#include "browser/ScanFolder.h"
#include "browser/ScanLine.h"
#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Escape.h"
#include "cli/Json.h"

namespace zelvo::cli {

int RunScan(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {"--json"}, {});
  bool failed = false;
  const std::string folder = FolderArgument(args.Positional(), io, failed);
  if (failed) return kExitFailed;
  const bool json = args.Has("--json");
  // The records, not the window's scan lines: a name holding a line break is listed too, as the
  // large-file search lists it.
  int readError = 0;
  ScanLineFormatter format;
  std::string line;
  for (const EntryRecord& e : ScanFolderRecords(folder, &readError)) {
    if (!json) {
      line.clear();
      format.Append(line, e);
      line.resize(line.size() - kLineBreak.size());
      io.out << ShownOut(io, line) << '\n';
      continue;
    }
    JsonObject o;
    o.Add("kind", e.IsFolder() ? "folder" : "file").AddName("name", e.name);
    if (!e.IsFolder()) o.Add("size", e.bytes);
    o.Add("time", IsoTime(e.mtime)).Add("link", e.link);
    io.out << o.Text() << '\n';
  }
  // What was listed stands; the failure says that it is not the whole folder.
  if (readError != 0) return FolderFailure(io, folder, readError);
  return kExitDone;
}

}  // namespace zelvo::cli
