#include <ostream>

#include "app/UnitCommonFunc.h"
#include "cache/DeleteDirectory.h"
#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "platform/Fs.h"
#include "platform/Registry.h"

namespace zelvo::cli {

int RunCaches(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {"--json"}, {});
  if (!args.Positional().empty()) throw UsageError("caches takes no FOLDER");
  auto registry = CreateSystemRegistry();
  const std::string ie = GetIECachePath(*registry);
  const std::string chrome = GetChromeCachePath(*registry);
  if (args.Has("--json")) {
    io.out << JsonObject().Add("browser", "Internet Explorer").Add("path", ie).Text() << '\n';
    io.out << JsonObject().Add("browser", "Chrome").Add("path", chrome).Text() << '\n';
  } else {
    io.out << "Internet Explorer: " << ie << '\n' << "Chrome: " << chrome << '\n';
  }
  return kExitDone;
}

namespace {

// How many entries a folder holds, at every depth, links counted as entries and never followed.
std::size_t CountEntries(const std::string& folder) {
  std::size_t n = 0;
  fs::DirReader reader(folder);
  while (reader.Next()) {
    ++n;
    if (reader.Type() == fs::EntryType::Directory) n += CountEntries(fs::JoinPath(folder, reader.Name()));
  }
  return n;
}

}  // namespace

int RunEmptyCache(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {}, {});
  if (args.Positional().size() != 1) throw UsageError("expected one FOLDER");
  const std::string& folder = args.Positional()[0];
  if (const CacheRefusal refusal = WhyRefused(folder); refusal != CacheRefusal::None)
    return Fail(io, "refusing to empty '" + folder + "': " + RefusalText(refusal));
  DeleteDirectory(folder);
  const std::size_t left = CountEntries(folder);
  if (left > 0)
    return Fail(io, std::to_string(left) + " entries left in '" + folder +
                        "': read-only files and the folders that hold them, or files in use");
  io.out << "emptied: " << folder << '\n';
  return kExitDone;
}

}  // namespace zelvo::cli
