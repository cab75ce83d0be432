#include "pictures/ExtensionRepair.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(ExtensionRepair, RuleTable) {
  struct Case {
    const char* file;  // relative path of the file, "/" between parts
    const char* type;
    const char* renamedTo;  // relative path after the repair; nullptr when it keeps its name
  };
  const Case cases[] = {
      {"photo", "jpg", "photo.jpg"},
      {"photo.JPG", "jpg", nullptr},  // its own extension, in any case
      {"pic.jpeg", "jpg", nullptr},
      {"pic.Jpe", "jpg", nullptr},
      {"pic.jfif", "jpg", nullptr},
      {"jpg/photo", "jpg", "jpg/photo.jpg"},  // folder names play no part
      {"photo.png", "jpg", "photo.png.jpg"},  // a wrong extension stays in front
      {"a.jpg.bak", "jpg", "a.jpg.bak.jpg"},  // only the last extension counts
      {"scan.TIF", "tiff", nullptr},
      {"scan", "tiff", "scan.tiff"},
      {"draw.dib", "bmp", nullptr},
      {"draw", "bmp", "draw.bmp"},
      {"anim.gif", "gif", nullptr},
      {"logo.png", "png", nullptr},
      {"old.pcx", "pcx", nullptr},
      {"layers.psd", "psd", nullptr},
      {"sun.sun", "ras", nullptr},
      {"raster", "ras", "raster.ras"},
      {"img.rgb", "sgi", nullptr},
      {"img.BW", "sgi", nullptr},
      {"movie", "swf", "movie.swf"},
      {"tool.exe", "sys", nullptr},  // the DOS header does not tell
                                     // programs from drivers
      {"System32/lib.dll", "sys", nullptr},
      {"driver.sys", "exe", nullptr},
      {"setup.efi", "exe", nullptr},
      {"setup", "exe", "setup.exe"},
      {"notes.txt", "None", nullptr},
      {"notes", "None", nullptr},
      {"empty", "Error", nullptr},
      {"odd", "", nullptr},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir / c.file;
    WriteFile(path, c.file);
    const std::string result = RepairExtension(path, c.type);
    if (c.renamedTo) {
      const std::string target = dir / c.renamedTo;
      EXPECT_EQ(result, target) << c.file;
      EXPECT_EQ(RepairedPath(path, c.type), target) << c.file;
      EXPECT_FALSE(fs::Exists(path)) << c.file;
      EXPECT_EQ(ReadFile(target), c.file);
    } else {
      EXPECT_EQ(result, "") << c.file;
      EXPECT_EQ(RepairedPath(path, c.type), "") << c.file;
      EXPECT_EQ(ReadFile(path), c.file);
    }
  }
}

TEST(ExtensionRepair, ExistingTargetIsLeftAlone) {
  TempDir dir;
  WriteFile(dir / "photo", "new jpeg");
  WriteFile(dir / "photo.jpg", "old jpeg");
  EXPECT_EQ(RepairExtension(dir / "photo", "jpg"), "");
  EXPECT_EQ(ReadFile(dir / "photo"), "new jpeg");
  EXPECT_EQ(ReadFile(dir / "photo.jpg"), "old jpeg");
}

TEST(ExtensionRepair, VanishedFileIsPassedOver) {
  TempDir dir;
  EXPECT_EQ(RepairExtension(dir / "gone", "jpg"), "");
  EXPECT_FALSE(fs::Exists(dir / "gone.jpg"));
}

TEST(ExtensionRepair, HasExtensionOfType) {
  EXPECT_TRUE(HasExtensionOfType("a.JPEG", "jpg"));
  EXPECT_FALSE(HasExtensionOfType("a.jpeg", "png"));
  EXPECT_FALSE(HasExtensionOfType("jpg", "jpg"));  // no dot, no extension
  EXPECT_TRUE(HasExtensionOfType(".jpg", "jpg"));  // a name that is only an extension
  EXPECT_FALSE(HasExtensionOfType("a.jpg", "None"));
}

}  // namespace
}  // namespace zelvo
