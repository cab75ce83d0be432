#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

// The core's log: one line per event worth knowing when something was skipped or an error was
// passed over on purpose. The core writes into a sink that the front end sets (the window
// forwards each line into the Qt logging category of its area, zelvo-cli writes it to standard
// error). Without a sink, or for an area the sink does not want, nothing is written and the
// line is not even made: a call costs one atomic load.
//
//   ZELVO_LOG(Finder, "cannot open folder '" << path << "': " << reason);
namespace zelvo::logging {

// The areas, one logging category each ("zelvo.fileops", ...).
enum class Area { FileOps, Finder, Browser, Pictures, Cache, App, Cli };
inline constexpr int kAreaCount = 7;
inline constexpr unsigned kAllAreas = (1u << kAreaCount) - 1;

constexpr unsigned Bit(Area area) {
  return 1u << static_cast<int>(area);
}

// The category name of an area: "zelvo.fileops", "zelvo.finder", ...
const char* CategoryName(Area area);

// Receives each line (without a line break) and its area.
using Sink = std::function<void(Area, std::string_view)>;

// Sets the sink and the areas it receives (a set of Bit() values); an empty sink or no areas
// make the log silent again, as it is when the program starts.
void SetSink(Sink sink, unsigned areas = kAllAreas);

// Whether a line of `area` would reach a sink.
bool Enabled(Area area);

// Passes a line to the sink, when the area is enabled. Safe to call from several threads.
void Write(Area area, std::string_view line);

// The areas that a ZELVO_LOG setting turns on: "debug", "all" or "1" give every area; a list of
// area names separated by commas or blanks ("finder,cache", or the category names) gives those;
// "", "0", "off" and anything else give none.
unsigned AreasFromSetting(std::string_view setting);

// The areas whose debug lines Qt logging rules (QT_LOGGING_RULES: "zelvo.finder.debug=true",
// "zelvo.*.debug=true;zelvo.cache.debug=false", ...) turn on, read as Qt reads them: rules apply
// in order, a category may start or end with "*", a rule without a message type covers debug.
unsigned AreasFromQtRules(std::string_view rules);

}  // namespace zelvo::logging

#define ZELVO_LOG(area, stream)                                                     \
  do {                                                                              \
    if (::zelvo::logging::Enabled(::zelvo::logging::Area::area)) {                  \
      std::ostringstream zelvo_log_line_;                                           \
      zelvo_log_line_ << stream;                                                    \
      ::zelvo::logging::Write(::zelvo::logging::Area::area, zelvo_log_line_.str()); \
    }                                                                               \
  } while (false)
