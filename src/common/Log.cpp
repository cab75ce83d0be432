#include "common/Log.h"

#include <atomic>
#include <mutex>

namespace zelvo::logging {
namespace {

constexpr const char* kNames[kAreaCount] = {"zelvo.fileops",  "zelvo.finder", "zelvo.browser",
                                            "zelvo.pictures", "zelvo.cache",  "zelvo.app",
                                            "zelvo.cli"};

std::atomic<unsigned> g_areas{0};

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

}  // namespace

const char* CategoryName(Area area) {
  return kNames[static_cast<int>(area)];
}

void SetSink(Sink sink, unsigned areas) {
  std::lock_guard<std::mutex> lock(SinkMutex());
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
  if (TheSink()) TheSink()(area, line);
}

unsigned AreasFromSetting(std::string_view setting) {
  if (setting == "debug" || setting == "all" || setting == "1") return kAllAreas;
  unsigned areas = 0;
  while (!setting.empty()) {
    std::size_t end = 0;
    while (end < setting.size() && !IsSeparator(setting[end])) ++end;
    std::string_view word = setting.substr(0, end);
    setting.remove_prefix(end < setting.size() ? end + 1 : end);
    if (word.rfind("zelvo.", 0) == 0) word.remove_prefix(6);
    for (int i = 0; i < kAreaCount; ++i)
      if (!word.empty() && word == std::string_view(kNames[i]).substr(6)) areas |= 1u << i;
  }
  return areas;
}

}  // namespace zelvo::logging
