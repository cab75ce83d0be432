/*
 * Tests for the logging in common/Log.h. SetSink installs a callback together with a bit mask of
 * areas; ZELVO_LOG builds and passes on a line only when its area is enabled, and an empty
 * callback disables every area. AreasFromSetting and AreasFromQtRules turn a setting text or a set
 * of Qt logging rules into such a mask.
 */
#include "common/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zelvo::logging {
namespace {

// Every test leaves the log silent, as the program starts.
class LogTest : public ::testing::Test {
 protected:
  void TearDown() override { SetSink({}); }

  // Sets a sink that keeps "category: line" of every line it gets.
  void Collect(unsigned areas) {
    SetSink(
        [this](Area area, std::string_view line) {
          // CategoryName gives the area's full category, so a Finder line is kept as
          // "zelvo.finder: ...".
          lines.push_back(CategoryName(area) + std::string(": ") += line);
        },
        areas);
  }

  std::vector<std::string> lines;
};

// Counts evaluations of the streamed expression, showing whether ZELVO_LOG built a line at all.
int made = 0;
int Made() {
  return ++made;
}

TEST_F(LogTest, SilentAndFreeWithoutASink) {
  made = 0;
  ZELVO_LOG(Finder, "skipped " << Made());
  for (int i = 0; i < kAreaCount; ++i) EXPECT_FALSE(Enabled(static_cast<Area>(i)));
  EXPECT_EQ(made, 0) << "the line is not even made";
}

TEST_F(LogTest, LinesReachTheSinkOnlyForItsAreas) {
  Collect(Bit(Area::Finder) | Bit(Area::Cache));
  made = 0;
  ZELVO_LOG(Finder, "skipped folder '"
                        << "/x/"
                        << "': " << Made());
  ZELVO_LOG(FileOps, "not wanted " << Made());
  ZELVO_LOG(Cache, "kept " << 3);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"zelvo.finder: skipped folder '/x/': 1", "zelvo.cache: kept 3"}));
  // Only the Finder line called Made(); the FileOps expression was never evaluated because that
  // area is off.
  EXPECT_EQ(made, 1) << "a line of an area that is off is not made";

  // Clearing the sink turns every area off again, so neither the line nor Made() runs.
  SetSink({});
  ZELVO_LOG(Finder, "after " << Made());
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(made, 1);
}

TEST_F(LogTest, AnEmptySinkIsSilentWhateverTheAreas) {
  // The mask asks for all areas, but with an empty callback none is enabled.
  SetSink({}, kAllAreas);
  EXPECT_FALSE(Enabled(Area::App));
  Write(Area::App, "nowhere to go");  // must not crash
}

TEST(LogSetting, AreasFromZelvoLog) {
  // Names must match exactly and in lower case, with an optional "zelvo." prefix. Comma, space and
  // semicolon separate names, and empty parts between them are skipped.
  const std::pair<const char*, unsigned> cases[] = {
      {"debug", kAllAreas},
      {"all", kAllAreas},
      {"1", kAllAreas},
      {"finder", Bit(Area::Finder)},
      {"finder,cache", Bit(Area::Finder) | Bit(Area::Cache)},
      {"zelvo.fileops pictures", Bit(Area::FileOps) | Bit(Area::Pictures)},
      {"browser,,app;cli", Bit(Area::Browser) | Bit(Area::App) | Bit(Area::Cli)},
      {"", 0},
      {"0", 0},
      {"off", 0},
      {"Finder", 0},
      {"zelvo.", 0},
      {"finders", 0},
  };
  for (const auto& [setting, areas] : cases)
    EXPECT_EQ(AreasFromSetting(setting), areas) << "'" << setting << "'";
}

TEST(LogSetting, AreasFromQtLoggingRules) {
  // Only the debug level, or a wildcard standing for it, with the value "true" enables an area. A
  // later rule overrides an earlier one, so a false rule before a true wildcard gives all areas.
  const std::pair<const char*, unsigned> cases[] = {
      {"zelvo.finder.debug=true", Bit(Area::Finder)},
      {"zelvo.*.debug=true", kAllAreas},
      {"*.debug=true", kAllAreas},
      {"zelvo.*=true", kAllAreas},
      {"zelvo.*.debug=true;zelvo.cache.debug=false", kAllAreas & ~Bit(Area::Cache)},
      {"zelvo.cache.debug=false\nzelvo.*.debug=true", kAllAreas},
      {" zelvo.fileops.debug = true ; *.pictures.debug=true", Bit(Area::FileOps) | Bit(Area::Pictures)},
      {"*brow*=true", Bit(Area::Browser)},
      {"zelvo.finder.warning=true", 0},
      {"zelvo.finder.debug=yes", 0},
      {"qt.qpa.*=true", 0},
      {"zelvo.find.debug=true", 0},
      {"", 0},
  };
  for (const auto& [rules, areas] : cases) EXPECT_EQ(AreasFromQtRules(rules), areas) << "'" << rules << "'";
}

}  // namespace
}  // namespace zelvo::logging
