/*
 * Checks that RepairExtension appends the extension of a detected picture or program type to a
 * file whose last extension does not fit that type, and that RepairedPath names the same target
 * without renaming anything. Both return an empty string when the name already fits, when the type
 * is "None", "Error" or empty, when the target already exists, or when the file is gone.
 * HasExtensionOfType decides the fit: it compares only the text after the last dot, ignores case,
 * and accepts aliases such as jpeg, jfif and jpe for jpg.
 */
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
  // A wrong extension is never replaced, only followed by the right one, so "photo.png" becomes
  // "photo.png.jpg". The "sys" and "exe" types accept each other's extensions, and ".dll" and
  // ".efi" as well.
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
    // Each file holds its own relative path, so reading that text back at the target proves the
    // content moved with the rename.
    WriteFile(path, c.file);
    const std::string result = RepairExtension(path, c.type);
    if (c.renamedTo) {
      const std::string target = dir / c.renamedTo;
      EXPECT_EQ(result, target) << c.file;
      // RepairedPath is asked after the rename, when the source no longer exists, and still names
      // the target, so it works from the path and type alone.
      EXPECT_EQ(RepairedPath(path, c.type), target) << c.file;
      // A repair renames the file: no copy is left under the old name.
      EXPECT_FALSE(fs::Exists(path)) << c.file;
      EXPECT_EQ(ReadFile(target), c.file);
    } else {
      // An empty result means nothing was done, and the file keeps both its name and its content.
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
  // "photo.jpg" already exists, so the repair does nothing: neither file is overwritten or
  // renamed, and each keeps its own content.
  EXPECT_EQ(RepairExtension(dir / "photo", "jpg"), "");
  EXPECT_EQ(ReadFile(dir / "photo"), "new jpeg");
  EXPECT_EQ(ReadFile(dir / "photo.jpg"), "old jpeg");
}

TEST(ExtensionRepair, VanishedFileIsPassedOver) {
  TempDir dir;
  // A path that does not exist gives an empty result, and no target file is created.
  EXPECT_EQ(RepairExtension(dir / "gone", "jpg"), "");
  EXPECT_FALSE(fs::Exists(dir / "gone.jpg"));
}

TEST(ExtensionRepair, HasExtensionOfType) {
  EXPECT_TRUE(HasExtensionOfType("a.JPEG", "jpg"));
  EXPECT_FALSE(HasExtensionOfType("a.jpeg", "png"));
  // A name with no dot has no extension, even when the whole name matches the type.
  EXPECT_FALSE(HasExtensionOfType("jpg", "jpg"));  // no dot, no extension
  // The text after a leading dot still counts as an extension.
  EXPECT_TRUE(HasExtensionOfType(".jpg", "jpg"));  // a name that is only an extension
  EXPECT_FALSE(HasExtensionOfType("a.jpg", "None"));
}

TEST(ExtensionRepair, FittingExtensionTable) {
  struct Case {
    const char* name;
    const char* type;
    bool fits;
  };
  const Case cases[] = {
      // Camera raw formats are TIFF inside and keep their names.
      {"a.dng", "tiff", true},
      {"a.CR2", "tiff", true},
      {"a.nef", "tiff", true},
      {"a.Arw", "tiff", true},
      {"a.orf", "tiff", true},
      {"a.RW2", "tiff", true},
      {"a.pef", "tiff", true},
      {"a.srw", "tiff", true},
      {"a.tif", "tiff", true},
      {"a.TIFF", "tiff", true},
      {"a.raw", "tiff", false},
      {"a.cr3", "tiff", false},
      // Aliases.
      {"a.heic", "heic", true},
      {"a.HEIF", "heic", true},
      {"a.hif", "heic", true},
      {"a.avif", "heic", false},
      {"a.jfif", "jpg", true},
      {"a.JPE", "jpg", true},
      {"a.jpeg", "jpg", true},
      {"a.heic", "jpg", false},
      // One extension each.
      {"a.WebP", "webp", true},
      {"a.avif", "avif", true},
      {"a.heic", "avif", false},
      {"a.JXL", "jxl", true},
      {"a.ico", "ico", true},
      {"a.cur", "ico", false},
      {"a.CUR", "cur", true},
      {"a.ico", "cur", false},
      {"a.psd", "psd", true},
      {"a.psb", "psb", true},
      {"a.psd", "psb", false},
      {"a.psb", "psd", false},
      {"a.DDS", "dds", true},
      {"a.qoi", "qoi", true},
      // Only the last extension counts.
      {"a.webp.part", "webp", false},
      {"webp", "webp", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasExtensionOfType(c.name, c.type), c.fits) << c.name << " " << c.type;

  // These paths have no folder and were never written, so they show that RepairedPath works on the
  // name alone. Camera raw names such as ".NEF" already fit "tiff", and "heif" already fits
  // "heic".
  EXPECT_EQ(RepairedPath("raw.NEF", "tiff"), "");
  EXPECT_EQ(RepairedPath("phone.heif", "heic"), "");
  EXPECT_EQ(RepairedPath("phone", "heic"), "phone.heic");
  EXPECT_EQ(RepairedPath("shot.png", "webp"), "shot.png.webp");
}

}  // namespace
}  // namespace zelvo
