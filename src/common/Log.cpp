/*
 * Keeps one sink for the whole process and a bit mask of the areas it wants. Enabled() reads the
 * mask with one atomic load and takes no lock, so a disabled ZELVO_LOG never builds its line.
 * Write() and SetSink() share one mutex, so lines never overlap and a sink is never swapped while
 * it runs. AreasFromSetting() and AreasFromQtRules() turn setting text into such a mask by
 * comparing words with kNames.
 */
#include "common/Log.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace zelvo::logging {
namespace {

// Indexed by the Area value cast to int, so the order must follow the enum. Each name starts with
// the six characters "zelvo.", which the setting parsers strip.
constexpr const char* kNames[kAreaCount] = {"zelvo.fileops",  "zelvo.finder", "zelvo.browser",
                                            "zelvo.pictures", "zelvo.cache",  "zelvo.app",
                                            "zelvo.cli"};

std::atomic<unsigned> g_areas{0};

// Function-local statics are built on first use, so a log call made during static start-up still
// finds them.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

Sink& TheSink() {
  static Sink sink;
  return sink;
}

bool IsSeparator(char c) {
  return c == ',' || c == ' ' || c == '\t' || c == ';';
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A Qt rule's category against a name: exact, or with a "*" at its start, its end or both.
bool Matches(std::string_view pattern, std::string_view name) {
  const bool anyStart = !pattern.empty() && pattern.front() == '*';
  if (anyStart) pattern.remove_prefix(1);
  const bool anyEnd = !pattern.empty() && pattern.back() == '*';
  if (anyEnd) pattern.remove_suffix(1);
  // A bare "*" leaves an empty pattern with only anyStart set, and ends_with("") matches every
  // name.
  if (anyStart && anyEnd) return name.find(pattern) != std::string_view::npos;
  if (anyStart) return name.ends_with(pattern);
  if (anyEnd) return name.starts_with(pattern);
  return name == pattern;
}

}  // namespace

const char* CategoryName(Area area) {
  return kNames[static_cast<int>(area)];
}

void SetSink(Sink sink, unsigned areas) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  // With no sink the mask is forced to 0, so Enabled() turns every line away before it is built.
  if (!sink) areas = 0;
  TheSink() = std::move(sink);
  g_areas.store(areas & kAllAreas, std::memory_order_release);
}

bool Enabled(Area area) {
  return (g_areas.load(std::memory_order_relaxed) & Bit(area)) != 0;
}

void Write(Area area, std::string_view line) {
  if (!Enabled(area)) return;
  std::lock_guard<std::mutex> lock(SinkMutex());
  // Enabled() ran without the lock, so SetSink() may have emptied the sink since then; it is
  // tested again under the mutex.
  if (TheSink()) TheSink()(area, line);
}

unsigned AreasFromSetting(std::string_view setting) {
  if (setting == "debug" || setting == "all" || setting == "1") return kAllAreas;
  unsigned areas = 0;
  while (!setting.empty()) {
    std::size_t end = 0;
    while (end < setting.size() && !IsSeparator(setting[end])) ++end;
    std::string_view word = setting.substr(0, end);
    // This also skips the separator. A run of separators yields empty words, which the test below
    // never matches.
    setting.remove_prefix(end < setting.size() ? end + 1 : end);
    // "zelvo.cache, finder" gives "cache" and "finder" here, which set the Cache and Finder bits.
    if (word.rfind("zelvo.", 0) == 0) word.remove_prefix(6);
    for (int i = 0; i < kAreaCount; ++i)
      if (!word.empty() && word == std::string_view(kNames[i]).substr(6)) areas |= 1u << i;
  }
  return areas;
}

unsigned AreasFromQtRules(std::string_view rules) {
  unsigned areas = 0;
  while (!rules.empty()) {
    // If neither ';' nor '\n' is found, both finds return npos, so the rule runs to the end of the
    // text.
    const std::size_t end = std::min(rules.find(';'), rules.find('\n'));
    std::string_view rule = Trimmed(rules.substr(0, end));
    rules.remove_prefix(end == std::string_view::npos ? rules.size() : end + 1);
    const std::size_t eq = rule.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view value = Trimmed(rule.substr(eq + 1));
    std::string_view category = Trimmed(rule.substr(0, eq));
    if (value != "true" && value != "false") continue;
    // A final ".debug" names the message type; another type leaves the debug lines alone.
    for (std::string_view type : {".info", ".warning", ".critical"})
      if (category.ends_with(type)) category = {};
    if (category.empty()) continue;
    // "zelvo.*.debug" becomes "zelvo.*", which matches every area. Later rules overwrite earlier
    // ones, so "zelvo.*.debug=true;zelvo.cache.debug=false" enables every area but Cache.
    if (category.ends_with(".debug")) category.remove_suffix(6);
    for (int i = 0; i < kAreaCount; ++i) {
      if (!Matches(category, kNames[i])) continue;
      if (value == "true")
        areas |= 1u << i;
      else
        areas &= ~(1u << i);
    }
  }
  return areas;
}

}  // namespace zelvo::logging
