/*
 * For as long as it lives, sends the core's log lines for the areas selected by ZELVO_LOG or
 * QT_LOGGING_RULES to `err`.
 */
#include "cli/LogSession.h"

#include <cstdlib>
#include <ostream>

#include "common/Log.h"

namespace zelvo::cli {

LogSession::LogSession(std::ostream& err) {
  const char* setting = std::getenv("ZELVO_LOG");
  const char* qtRules = std::getenv("QT_LOGGING_RULES");
  const unsigned areas =
      (setting ? logging::AreasFromSetting(setting) : 0) | (qtRules ? logging::AreasFromQtRules(qtRules) : 0);
  if (areas == 0) return;
  logging::SetSink(
      [&err](logging::Area area, std::string_view line) {
        err << logging::CategoryName(area) << ": " << line << '\n';
        err.flush();
      },
      areas);
  active_ = true;
}

LogSession::~LogSession() {
  if (active_) logging::SetSink({});
}

}  // namespace zelvo::cli
