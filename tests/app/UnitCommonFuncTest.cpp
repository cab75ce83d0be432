// The cache folder lookups over the real registry of the current user: the real one under Wine,
// the file-backed one natively (in a temporary folder).
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <stdexcept>

#include "app/UnitCommonFunc.h"
#include "platform/PathSep.h"
#include "support/FakeServices.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

namespace zelvo {
namespace {

const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kChrome[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Google Chrome";

// The text appended to Chrome's install folder, with this platform's separator.
std::string Suffix() {
  return test::Native("/User Data/Default/Cache");
}

class CacheLookups : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_ = test::OpenTestRegistry(tmp_);
    saved_ = Save(kChrome, "DisplayIcon");
    savedCache_ = Save(kShellFolders, "Cache");
  }
  void TearDown() override {
    Restore(kChrome, "DisplayIcon", saved_);
    Restore(kShellFolders, "Cache", savedCache_);
  }

  // Under Wine the registry is the prefix's own; what a test changes is put back afterwards.
  struct Saved {
    bool keyExisted = false;
    std::optional<std::string> text;
  };
  Saved Save(const std::string& key, const std::string& name) {
    Saved s;
    s.keyExisted = registry_->KeyExists(key);
    if (s.keyExisted) {
      try {
        s.text = registry_->ReadText(key, name);
      } catch (const std::runtime_error&) {
      }
    }
    return s;
  }
  void Restore(const std::string& key, const std::string& name, const Saved& s) {
    if (!s.keyExisted) {
      registry_->DeleteKey(key);
    } else if (s.text) {
      registry_->WriteText(key, name, *s.text);
    }
  }

  test::TempDir tmp_;
  std::unique_ptr<Registry> registry_;
  Saved saved_, savedCache_;
};

TEST_F(CacheLookups, ChromeCacheFromDisplayIcon) {
  const struct {
    const char* displayIcon;
    std::string expected;
  } cases[] = {
      // "Application" late: everything before it, then the cache folder; the separator doubles.
      {"C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe,0",
       std::string("C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\") + Suffix()},
      // Only the first "Application" counts, and letter case matters.
      {"D:\\Apps\\Chrome\\Application\\Application\\chrome.exe",
       std::string("D:\\Apps\\Chrome\\") + Suffix()},
      {"C:\\Program Files\\application\\Chrome\\Application\\chrome.exe",
       std::string("C:\\Program Files\\application\\Chrome\\") + Suffix()},
      // Exactly five characters before it are enough.
      {"C:\\ab\\Application\\chrome.exe", std::string("C:\\ab\\") + Suffix()},
      // "Application" early (fewer than five characters before it), missing, or no value at all.
      {"C:\\\\Application\\chrome.exe", "未检测到谷歌浏览器"},
      {"Application\\chrome.exe", "未检测到谷歌浏览器"},
      {"C:\\Users\\u\\Chrome\\chrome.exe,0", "未检测到谷歌浏览器"},
      {"", "未检测到谷歌浏览器"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(registry_->WriteText(kChrome, "DisplayIcon", c.displayIcon));
    EXPECT_EQ(GetChromeCachePath(*registry_), c.expected) << c.displayIcon;
  }
}

TEST_F(CacheLookups, MissingChromeKeyIsNotFoundAndNotCreated) {
  registry_->DeleteKey(kChrome);
  ASSERT_FALSE(registry_->KeyExists(kChrome));
  EXPECT_EQ(GetChromeCachePath(*registry_), "未检测到谷歌浏览器");
  EXPECT_FALSE(registry_->KeyExists(kChrome));
  EXPECT_EQ(registry_->ReadText(kChrome, "DisplayIcon"), std::optional<std::string>(""));
}

TEST_F(CacheLookups, InternetExplorerCacheIsTheValueUnchanged) {
  for (const char* value :
       {"C:\\Users\\u\\AppData\\Local\\Microsoft\\Windows\\INetCache", "  odd text ", ""}) {
    ASSERT_TRUE(registry_->WriteText(kShellFolders, "Cache", value));
    EXPECT_EQ(GetIECachePath(*registry_), value);
  }
}

TEST_F(CacheLookups, ValueThatIsNotTextThrows) {
  ASSERT_TRUE(registry_->WriteNumber(kChrome, "DisplayIcon", 7));
  EXPECT_THROW(GetChromeCachePath(*registry_), std::runtime_error);
  ASSERT_TRUE(registry_->WriteNumber(kShellFolders, "Cache", 7));
  EXPECT_THROW(GetIECachePath(*registry_), std::runtime_error);
  registry_->WriteText(kShellFolders, "Cache", "");
  registry_->WriteText(kChrome, "DisplayIcon", "");
}

TEST(CacheLookupsRefused, KeyThatCannotBeReadGivesEmptyText) {
  test::FakeRegistry refusing;
  refusing.refuseKeys = true;
  EXPECT_EQ(GetIECachePath(refusing), "");
  EXPECT_EQ(GetChromeCachePath(refusing), "");
#ifndef _WIN32
  // The real stand-in when its file is a FIFO: read at once as unreadable, never waited on.
  test::TempDir tmp;
  ASSERT_EQ(mkfifo((tmp / "registry.ini").c_str(), 0600), 0);
  setenv("ZELVO_REGISTRY_FILE", (tmp / "registry.ini").c_str(), 1);
  auto blocked = CreateSystemRegistry();
  EXPECT_EQ(GetIECachePath(*blocked), "");
  EXPECT_EQ(GetChromeCachePath(*blocked), "");
#endif
}

}  // namespace
}  // namespace zelvo
