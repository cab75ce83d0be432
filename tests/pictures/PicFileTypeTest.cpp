/*
 * Checks that GetPicFileType reads the leading bytes of a file and returns a short type name,
 * "None" for content it does not recognise and "Error" for an empty file. When the path cannot be
 * opened as a file, it throws CannotOpenFileError instead. The table writes each case's content
 * under the case's name in a temporary folder, and one case shows that the name plays no part in
 * the result.
 */
#include "pictures/PicFileType.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/Bytes.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::Bytes;
using test::TempDir;
using test::WriteFile;

TEST(GetPicFileType, Table) {
  struct Case {
    const char* name;
    std::string content;
    const char* expected;
  };
  // Six zero bytes follow most signatures, so those cases do not depend on the file being short.
  const std::string tail = Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  const Case cases[] = {
      // The ten two-byte signatures.
      {"a", Bytes({0x42, 0x4D}) + tail, "bmp"},
      {"b", Bytes({0xFF, 0xD8, 0xFF, 0xE0}) + tail, "jpg"},
      {"c", "GIF89a" + tail, "gif"},
      {"d", Bytes({0x0A, 0x05, 0x01, 0x08}) + tail, "pcx"},
      {"e", Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}), "png"},
      {"f", "8BPS" + tail, "psd"},
      {"g", Bytes({0x59, 0xA6, 0x6A, 0x95}) + tail, "ras"},
      {"h", Bytes({0x01, 0xDA, 0x01, 0x01}) + tail, "sgi"},
      {"i", Bytes({0x49, 0x49, 0x2A, 0x00}) + tail, "tiff"},
      {"j", "CWS" + tail, "swf"},
      // The two executable headers, from bytes 2 to 4 only.
      {"k", Bytes({0x4D, 0x5A, 0x90, 0x00, 0x03, 0x00}), "sys"},
      {"l", Bytes({0x4D, 0x5A, 0x50, 0x00, 0x02, 0x00}), "exe"},
      {"m", Bytes({0x00, 0x00, 0x50, 0x00, 0x02}), "exe"},
      // Short files.
      {"n", "BM", "bmp"},
      {"o", "ab", "None"},
      {"p", "x", "None"},
      {"q", "", "Error"},
      {"r", Bytes({0x4D, 0x5A, 0x90, 0x00}), "None"},
      // The name plays no part.
      {"photo.png", Bytes({0xFF, 0xD8, 0xFF, 0xE1}) + tail, "jpg"},
      // Formats that are not recognised.
      {"s", Bytes({0x4D, 0x4D, 0x00, 0x2A}) + tail, "None"},  // big-endian TIFF
      {"t", "FWS" + tail, "None"},                            // uncompressed Flash
      {"u", Bytes({0x0A, 0x03, 0x01, 0x08}) + tail, "None"},  // PCX version 3
      // Text is typed by its first two bytes alone.
      {"v.txt", "GIve me a break", "gif"},
      {"w.txt", "BMW and more", "bmp"},
      {"x.txt", "plain text", "None"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / c.name, c.content);
    EXPECT_EQ(GetPicFileType(dir / c.name), c.expected) << c.name;
  }
}

// The file is grown to 5 << 30 bytes, which is 5,368,709,120 and beyond 32-bit range, after its
// eight-byte head is written. Typing still succeeds, because only the head is read.
TEST(GetPicFileType, HugeSparseFileIsTypedFromItsHead) {
  TempDir dir;
  const std::string path = dir / "movie";
  WriteFile(path, std::string("\x89PNG\r\n\x1a\n", 8));
  // resize_file takes a std::filesystem::path, so the path bytes are handed over as UTF-8 through
  // a u8string.
  std::filesystem::resize_file(std::filesystem::path(std::u8string(path.begin(), path.end())), 5ULL << 30);
  EXPECT_EQ(GetPicFileType(path), "png");
}

TEST(GetPicFileType, UnopenableFileThrowsWithPathAndReason) {
  TempDir dir;
  const std::string missing = dir / "gone.jpg";
  try {
    GetPicFileType(missing);
    FAIL() << "no error";
  } catch (const CannotOpenFileError& e) {
    // The message quotes the path, then adds a period and the system text for the stored error
    // code. That code must be nonzero.
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + missing + "\". " + fs::ErrorText(e.Code()));
    EXPECT_NE(e.Code(), 0);
  }
  // Opening a folder also fails, so it throws the same error type as a missing file.
  EXPECT_THROW(GetPicFileType(dir.Path()), CannotOpenFileError);  // a folder is not a file
}

}  // namespace
}  // namespace zelvo
