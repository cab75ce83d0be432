// The current user's registry: the real one under Wine, the file-backed stand-in natively (its
// file in a temporary folder through $ZELVO_REGISTRY_FILE).
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <stdexcept>

#include "platform/Registry.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

namespace zelvo {
namespace {

const char kKey[] = "Software\\ZelvoTest\\Round Trip";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_ = test::OpenTestRegistry(tmp_);
    ASSERT_TRUE(registry_);
    registry_->DeleteKey("Software\\ZelvoTest");
  }
  void TearDown() override {
    if (registry_) registry_->DeleteKey("Software\\ZelvoTest");
  }

  test::TempDir tmp_;
  std::unique_ptr<Registry> registry_;
};

TEST_F(RegistryTest, ReadingAMissingKeyCreatesNothing) {
  EXPECT_FALSE(registry_->KeyExists(kKey));
  EXPECT_EQ(registry_->ReadText(kKey, "Value"), std::optional<std::string>(""));
  EXPECT_FALSE(registry_->KeyExists(kKey));
  // Writing a value makes the key and every key above it.
  ASSERT_TRUE(registry_->WriteText(kKey, "Value", "v"));
  EXPECT_TRUE(registry_->KeyExists(kKey));
  EXPECT_TRUE(registry_->KeyExists("Software\\ZelvoTest"));
}

TEST_F(RegistryTest, TextRoundTrip) {
  const std::string texts[] = {"C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe,0",
                               "未检测到谷歌浏览器", "a=b]c\\d\nline two", ""};
  for (const std::string& text : texts) {
    ASSERT_TRUE(registry_->WriteText(kKey, "DisplayIcon", text));
    EXPECT_EQ(registry_->ReadText(kKey, "DisplayIcon"), std::optional<std::string>(text));
  }
  // Names compare without letter case, as the registry's do.
  EXPECT_EQ(registry_->ReadText("software\\zelvotest\\ROUND TRIP", "displayicon"),
            std::optional<std::string>(""));
  EXPECT_EQ(registry_->ReadText(kKey, "Missing"), std::optional<std::string>(""));
}

TEST_F(RegistryTest, ValueThatIsNotTextThrows) {
  ASSERT_TRUE(registry_->WriteNumber(kKey, "Cache", 42));
  EXPECT_THROW(registry_->ReadText(kKey, "Cache"), std::runtime_error);
  // Other values of the key still read.
  ASSERT_TRUE(registry_->WriteText(kKey, "Other", "fine"));
  EXPECT_EQ(registry_->ReadText(kKey, "Other"), std::optional<std::string>("fine"));
}

TEST_F(RegistryTest, DeleteKeyRemovesEverythingBelow) {
  ASSERT_TRUE(registry_->WriteText(std::string(kKey) + "\\Deeper", "x", "y"));
  EXPECT_TRUE(registry_->DeleteKey(kKey));
  EXPECT_FALSE(registry_->KeyExists(kKey));
  EXPECT_FALSE(registry_->KeyExists(std::string(kKey) + "\\Deeper"));
  EXPECT_TRUE(registry_->KeyExists("Software\\ZelvoTest"));
}

#ifndef _WIN32
TEST_F(RegistryTest, SurvivesANewInstanceAndNeedsAWritablePlace) {
  ASSERT_TRUE(registry_->WriteText(kKey, "Cache", "/home/u/cache"));
  EXPECT_EQ(CreateSystemRegistry()->ReadText(kKey, "Cache"), std::optional<std::string>("/home/u/cache"));

  // A registry file whose folder cannot be made (a file stands in its way): nothing is stored
  // there, nothing can be written.
  test::WriteFile(tmp_ / "blocker", "x");
  setenv("ZELVO_REGISTRY_FILE", (tmp_ / "blocker/registry.ini").c_str(), 1);
  auto blocked = CreateSystemRegistry();
  EXPECT_EQ(blocked->ReadText(kKey, "Cache"), std::optional<std::string>(""));
  EXPECT_FALSE(blocked->WriteText(kKey, "Cache", "x"));
  EXPECT_FALSE(blocked->KeyExists(kKey));
}

TEST_F(RegistryTest, DefaultFileLivesUnderTheConfigFolder) {
  unsetenv("ZELVO_REGISTRY_FILE");
  setenv("XDG_CONFIG_HOME", tmp_.Path().c_str(), 1);
  CreateSystemRegistry()->ReadText(kKey, "Cache");
  EXPECT_FALSE(fs::Exists(tmp_ / "zelvo"));  // reading made nothing
  ASSERT_TRUE(CreateSystemRegistry()->WriteText(kKey, "Cache", "x"));
  EXPECT_TRUE(fs::IsFile(tmp_ / "zelvo/registry.ini"));
}

// The stand-in is read as it is: a FIFO, a folder or an oversized file in its place is a store
// that cannot be read (never waited on), and reading rewrites nothing of a hand-kept file.
TEST_F(RegistryTest, ReadingNeverBlocksNorRewrites) {
  const std::string file = tmp_ / "kept/registry.ini";
  const std::string text =
      "; kept by hand\n[Shell Folders]\n"
      "Cache=sz:/home/u/.cache\n";
  test::WriteFile(file, text);
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  ASSERT_TRUE(fs::CreateSymlink(file, tmp_ / "link.ini", false));
  for (const std::string& store : {file, tmp_ / "link.ini"}) {
    setenv("ZELVO_REGISTRY_FILE", store.c_str(), 1);
    auto registry = CreateSystemRegistry();
    EXPECT_EQ(registry->ReadText("Shell Folders", "Cache"), std::optional<std::string>("/home/u/.cache"));
    EXPECT_EQ(registry->ReadText("Software\\Missing", "x"), std::optional<std::string>(""));
  }
  EXPECT_EQ(test::ReadFile(file), text);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(lstat((tmp_ / "link.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // A write keeps the mode.
  setenv("ZELVO_REGISTRY_FILE", file.c_str(), 1);
  ASSERT_TRUE(CreateSystemRegistry()->WriteText("Software\\X", "y", "z"));
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ASSERT_EQ(mkfifo((tmp_ / "fifo.ini").c_str(), 0600), 0);
  test::MakeDirs(tmp_ / "folder.ini");
  for (const std::string& store : {tmp_ / "fifo.ini", tmp_ / "folder.ini"}) {
    setenv("ZELVO_REGISTRY_FILE", store.c_str(), 1);
    EXPECT_EQ(CreateSystemRegistry()->ReadText("Software\\X", "y"), std::nullopt) << store;
  }
}
#endif

}  // namespace
}  // namespace zelvo
