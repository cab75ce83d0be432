#include <ostream>

#include "app/UnitCommonFunc.h"
#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Json.h"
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

}  // namespace zelvo::cli
