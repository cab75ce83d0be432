/*
 * Implements the "caches" and "empty-cache" sub-commands. RunCaches reads the Internet Explorer
 * and Chrome cache paths from the registry, then lists every browser cache found from the
 * environment with its file count, byte size and whether its browser is in use, either as text or
 * as one JSON object per line. RunEmptyCache either empties one typed folder or, with --browser,
 * hands over to EmptyBrowserCaches. Both emptying paths ask WhyNotEmptied against the protected
 * places of the program folder before DeleteDirectory touches anything, and report each problem
 * through Fail, whose exit code they return.
 */
#include <ostream>

#include "app/UnitCommonFunc.h"
#include "cache/BrowserCaches.h"
#include "cache/CacheTexts.h"
#include "cache/DeleteDirectory.h"
#include "cache/FolderTally.h"
#include "cache/ProtectedPlaces.h"
#include "cache/RunningBrowsers.h"
#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "platform/Fs.h"
#include "platform/Processes.h"
#include "platform/Registry.h"

namespace zelvo::cli {

int RunCaches(const std::vector<std::string>& words, Io& io) {
  // "--json" is the only option, so any other word starting with "--" makes Args throw UsageError
  // (exit code 2).
  const Args args(words, {"--json"}, {});
  if (!args.Positional().empty()) throw UsageError("caches takes no FOLDER");
  auto registry = CreateSystemRegistry();
  const std::string ie = GetIECachePath(*registry);
  const std::string chrome = GetChromeCachePath(*registry);
  const bool json = args.Has("--json");
  // In JSON mode every line is one complete object; the two registry lines carry only browser and
  // path, while the found caches below carry every field.
  if (json) {
    io.out << JsonObject().Add("browser", "Internet Explorer").Add("path", ie).Text() << '\n';
    io.out << JsonObject().Add("browser", "Chrome").Add("path", chrome).Text() << '\n';
  } else {
    io.out << "Internet Explorer: " << ie << '\n' << "Chrome: " << chrome << '\n';
  }
  // The process list is taken once and shared by every WhyInUse check below, so "running" reflects
  // one moment for all caches.
  const std::vector<ProcessInfo> processes = UserProcesses();
  for (const BrowserCache& cache : FindBrowserCaches(CacheRoots::FromEnvironment())) {
    const FolderTally tally = TallyFolder(cache.path, nullptr);
    const std::string inUse = WhyInUse(cache, processes);
    if (json) {
      io.out << JsonObject()
                    .Add("browser", cache.browser)
                    .Add("profile", cache.profile)
                    .Add("kind", cache.kind)
                    .Add("path", cache.path)
                    .Add("files", tally.files)
                    .Add("size", tally.bytes)
                    .Add("running", !inUse.empty())
                    .Text()
             << '\n';
    } else {
      // An empty profile drops out together with its space: browser "chrome", profile "Default",
      // kind "cache" gives "chrome Default cache: P (3 files, 100 bytes)", while an empty profile
      // gives "chrome cache: P ...".
      io.out << cache.browser << (cache.profile.empty() ? "" : " " + cache.profile) << " " << cache.kind
             << ": " << cache.path << " (" << tally.files << " files, " << tally.bytes << " bytes)"
             << (inUse.empty() ? "" : " - " + inUse) << '\n';
    }
  }
  // The listing has no failure case of its own: every found cache is printed and the result is
  // always kExitDone.
  return kExitDone;
}

namespace {

// Empties every cache folder of one browser (and profile), none of them while the browser runs.
int EmptyBrowserCaches(const std::string& browser, const std::optional<std::string>& profile, Io& io) {
  // An unknown name is a usage error, raised before any folder is searched.
  if (!IsKnownBrowser(browser)) throw UsageError("unknown browser '" + browser + "'");
  std::vector<BrowserCache> chosen;
  // Without --profile every profile of the browser matches; the found caches are moved out because
  // that list is not used again.
  for (BrowserCache& cache : FindBrowserCaches(CacheRoots::FromEnvironment()))
    if (cache.browser == browser && (!profile || cache.profile == *profile))
      chosen.push_back(std::move(cache));
  // No matching folder is a failed job (exit code 1), not a usage error.
  if (chosen.empty())
    return Fail(io,
                "no cache folder of " + browser + (profile ? " profile '" + *profile + "'" : "") + " found");
  // A running browser is refused as a whole, before anything is touched.
  const std::vector<ProcessInfo> processes = UserProcesses();
  for (const BrowserCache& cache : chosen)
    if (const std::string inUse = WhyInUse(cache, processes); !inUse.empty())
      return Fail(io, "refusing to empty the caches of " + browser + ": " + inUse);
  const ProtectedPlaces places = PlacesForEmptying(fs::ProgramFolder());
  // A failure on one folder sets the code but does not stop the loop, so the remaining folders are
  // still emptied.
  int code = kExitDone;
  uint64_t freed = 0;
  for (const BrowserCache& cache : chosen) {
    if (const std::string why = WhyNotEmptied(cache.path, EmptyOrigin::Found, places); !why.empty()) {
      code = Fail(io, "refusing to empty '" + cache.path + "': " + why);
      continue;
    }
    const FolderTally before = TallyFolder(cache.path, nullptr);
    const EmptyResult r = DeleteDirectory(cache.path);
    if (!r) {
      code = Fail(io, "refusing to empty '" + cache.path + "': " + RefusalText(r.refusal));
      continue;
    }
    const FolderTally after = TallyFolder(cache.path, nullptr);
    // The freed count comes from tallies taken before and after, not from DeleteDirectory. A
    // folder that grew in between is clamped to 0, for example 500 before and 600 after, so the
    // unsigned sum never wraps.
    freed += before.bytes > after.bytes ? before.bytes - after.bytes : 0;
    // Any file still counted, any entry DeleteDirectory left, or any reason it gave counts as a
    // failure for this folder.
    if (after.files > 0 || r.left > 0 || !r.reason.empty()) {
      const std::string why =
          r.reason.empty() ? "read-only files and the folders that hold them, or files in use" : r.reason;
      code = Fail(io, std::to_string(r.left) + " entries left in '" + cache.path + "': " + why);
      continue;
    }
    io.out << "emptied: " << cache.path << '\n';
  }
  // The total is printed even when some folders failed, and covers only the folders that were
  // reached.
  io.out << "freed: " << freed << " bytes\n";
  return code;
}

}  // namespace

int RunEmptyCache(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {}, {"--browser", "--profile"});
  // --browser picks the browser path; a FOLDER given as well is rejected instead of being ignored.
  if (const auto browser = args.Value("--browser")) {
    if (!args.Positional().empty()) throw UsageError("give either --browser NAME or one FOLDER");
    return EmptyBrowserCaches(*browser, args.Value("--profile"), io);
  }
  // --profile only narrows a browser's caches, so on its own it is a usage error.
  if (args.Has("--profile")) throw UsageError("--profile needs --browser");
  if (args.Positional().size() != 1) throw UsageError("expected one FOLDER");
  const std::string& folder = args.Positional()[0];
  // Refused with its reason before anything is touched: what may be emptied is one question.
  if (const std::string why =
          WhyNotEmptied(folder, EmptyOrigin::Typed, PlacesForEmptying(fs::ProgramFolder()));
      !why.empty())
    return Fail(io, "refusing to empty '" + folder + "': " + why);
  // A false result means DeleteDirectory refused the folder; its refusal code is turned into text.
  const EmptyResult r = DeleteDirectory(folder);
  if (!r) return Fail(io, "refusing to empty '" + folder + "': " + RefusalText(r.refusal));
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
