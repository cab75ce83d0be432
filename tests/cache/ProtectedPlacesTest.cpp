// The places that emptying must never destroy: each place and every folder above it is refused
// with its reason; what lies below them is not.
#include <gtest/gtest.h>

#include "cache/ProtectedPlaces.h"
#include "platform/Environment.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;

constexpr char kRoot[] = "根目录";
constexpr char kHome[] = "用户主文件夹";
constexpr char kStandard[] = "标准文件夹";
constexpr char kSystem[] = "系统文件夹";
constexpr char kProgram[] = "本程序所在的文件夹";

TEST(ProtectedPlaces, EachPlaceAndEveryFolderAboveItIsRefusedWithItsReason) {
  TempDir tmp;
  for (const char* folder :
       {"home/u/Desktop/sub", "home/u/.cache/app", "elsewhere/Docs/sub", "usr/share", "opt/zelvo/bin"})
    test::MakeDirs(tmp / folder);
  ProtectedPlaces places;
  places.homes = {tmp / "home/u"};
  places.standard = {tmp / "home/u/Desktop", tmp / "elsewhere/Docs"};
  places.system = {tmp / "usr"};
  places.programFolder = (tmp / "opt/zelvo/bin") + kPathSep;
  const struct {
    std::string folder;
    const char* reason;  // a part of the reason; "" when allowed
  } cases[] = {
      {tmp / "home/u", kHome},
      {(tmp / "home/u") + kPathSep + kPathSep, kHome},
      {tmp / "home/u/.cache/..", kHome},
      {tmp / "home/u/./", kHome},
      {tmp / "home", kHome},
      {tmp.Path(), kHome},
      {tmp / "home/u/Desktop", kStandard},
      {tmp / "elsewhere/Docs", kStandard},
      {tmp / "elsewhere", kStandard},
      {tmp / "usr", kSystem},
      {tmp / "opt/zelvo/bin", kProgram},
      {tmp / "opt/zelvo", kProgram},
      {tmp / "opt", kProgram},
      {std::string(1, kPathSep), kRoot},
      // Below the places: caches and other ordinary folders.
      {tmp / "home/u/.cache/app", ""},
      {tmp / "home/u/.cache", ""},
      {tmp / "home/u/Desktop/sub", ""},
      {tmp / "elsewhere/Docs/sub", ""},
      {tmp / "usr/share", ""},
      {tmp / "home/u2", ""},  // shares the beginning of a place's name, is not above it
      {tmp / "opt/zelvo/bin/../bin2", ""},
  };
  for (const auto& c : cases) {
    const std::string why = WhyProtected(c.folder, places);
    if (*c.reason == '\0')
      EXPECT_EQ(why, "") << c.folder;
    else
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.folder << ": " << why;
  }
  // A standard or system folder is named in the reason.
  EXPECT_NE(WhyProtected(tmp / "elsewhere", places).find(tmp / "elsewhere/Docs"), std::string::npos);
#ifdef _WIN32
  EXPECT_NE(WhyProtected(tmp / "HOME/U", places), "");
  EXPECT_NE(WhyProtected(tmp / "home\\u/", places), "");
#else
  // Through a link: the folder the link names is what would be emptied.
  ASSERT_TRUE(fs::CreateSymlink(tmp / "home/u", tmp / "homelink", true));
  EXPECT_NE(WhyProtected(tmp / "homelink", places).find(kHome), std::string::npos);
  EXPECT_EQ(WhyProtected(tmp / "HOME/U", places), "");
#endif
}

// The places of the machine the tests run on.
TEST(ProtectedPlaces, ThisSystemsPlacesAreRefused) {
  const ProtectedPlaces places = ProtectedPlaces::OfThisSystem(fs::ProgramFolder());
  std::vector<std::string> refused = {fs::HomeFolder(), fs::ProgramFolder()};
#ifdef _WIN32
  for (const char* variable : {"SystemRoot", "ProgramFiles", "ProgramData", "SystemDrive"})
    if (!EnvironmentVariable(variable).empty()) refused.push_back(EnvironmentVariable(variable) + "\\");
  refused.push_back("C:\\");
  refused.push_back("c:/");
#else
  for (const char* folder : {"/", "/usr", "/etc", "/var", "/bin", "/proc", "/lib", "/tmp/..", "//"})
    refused.push_back(folder);
#endif
  for (const std::string& folder : refused) EXPECT_NE(WhyProtected(folder, places), "") << folder;
  TempDir tmp;
  test::MakeDirs(tmp / "cache");
  EXPECT_EQ(WhyProtected(tmp / "cache", places), "");
}

}  // namespace
}  // namespace zelvo
