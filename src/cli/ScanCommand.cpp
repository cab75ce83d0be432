#include <ostream>

#include "browser/ScanFolder.h"
#include "browser/ScanLine.h"
#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Json.h"

namespace zelvo::cli {

int RunScan(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {"--json"}, {});
  bool failed = false;
  const std::string folder = FolderArgument(args.Positional(), io, failed);
  if (failed) return kExitFailed;
  const bool json = args.Has("--json");
  int readError = 0;
  ForEachLine(ScanFolder(folder, &readError), [&](std::string_view line) {
    if (!json) {
      io.out << line << '\n';
      return;
    }
    const ScanLine s = SplitScanLine(line);
    JsonObject o;
    if (s.kind == kFolderMark) {
      o.Add("kind", "folder").Add("name", s.rest).Add("time", IsoTime(s.time));
    } else {
      o.Add("kind", "file").Add("name", NameField(s.rest)).Add("size", SizeTextValue(SizeField(s.rest)));
      o.Add("time", IsoTime(s.time));
    }
    io.out << o.Text() << '\n';
  });
  // What was listed stands; the failure says that it is not the whole folder.
  if (readError != 0) return FolderFailure(io, folder, readError);
  return kExitDone;
}

}  // namespace zelvo::cli
