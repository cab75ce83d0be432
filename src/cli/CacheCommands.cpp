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

int RunEmptyCache(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {}, {});
  if (args.Positional().size() != 1) throw UsageError("expected one FOLDER");
  const std::string& folder = args.Positional()[0];
  if (const CacheRefusal refusal = WhyRefused(folder); refusal != CacheRefusal::None)
    return Fail(io, "refusing to empty '" + folder + "': " + RefusalText(refusal));
  const EmptyResult r = DeleteDirectory(folder);
  // Read-only files stay, as in the window; anything else that stayed says why.
  if (r.left == 0 && !r.reason.empty()) return Fail(io, r.reason);
  if (r.left > 0) {
    const std::string why = r.reason.empty() ? "read-only files and the folders that hold them" : r.reason;
    return Fail(io, std::to_string(r.left) + " entries left in '" + folder + "': " + why);
  }
  io.out << "emptied: " << folder << '\n';
  return kExitDone;
}

}  // namespace zelvo::cli
