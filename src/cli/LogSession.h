#pragma once

#include <iosfwd>

// zelvo-cli's log: with ZELVO_LOG set ("debug" for every area, or a list such as
// "finder,fileops") or Qt's QT_LOGGING_RULES naming the zelvo categories, the core's log lines
// go to standard error while a command runs, each behind its category ("zelvo.finder: skipped
// folder ..."). Without either the log stays silent.
namespace zelvo::cli {

class LogSession {
 public:
  explicit LogSession(std::ostream& err);
  ~LogSession();
  LogSession(const LogSession&) = delete;
  LogSession& operator=(const LogSession&) = delete;

 private:
  bool active_ = false;
};

}  // namespace zelvo::cli
