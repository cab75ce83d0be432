#include "pictures/PicFileType.h"

#include "platform/Fs.h"

namespace zelvo {
namespace {

struct Signature {
  unsigned char b0, b1;
  const char* type;
};

// Bytes 0 and 1 of the file. The rows are distinct, so their order does not matter.
constexpr Signature kSignatures[] = {
    {0x42, 0x4D, "bmp"},   // "BM", Windows bitmap
    {0xFF, 0xD8, "jpg"},   // JPEG start-of-image marker
    {0x47, 0x49, "gif"},   // "GI" of GIF87a / GIF89a
    {0x0A, 0x05, "pcx"},   // PCX, version 5 only
    {0x89, 0x50, "png"},   // first two bytes of the PNG signature
    {0x38, 0x42, "psd"},   // "8B" of 8BPS, Photoshop
    {0x59, 0xA6, "ras"},   // Sun raster
    {0x01, 0xDA, "sgi"},   // SGI image, magic 474 big-endian
    {0x49, 0x49, "tiff"},  // "II", little-endian TIFF only
    {0x43, 0x57, "swf"},   // "CW" of CWS, compressed Flash only
};

struct Executable {
  unsigned char b2, b3, b4;
  const char* type;
};

// Bytes 2 to 4 of a DOS header: the size of the last page and the page count.
constexpr Executable kExecutables[] = {
    {0x50, 0x00, 0x02, "exe"},
    {0x90, 0x00, 0x03, "sys"},
};

}  // namespace

std::string PicFileTypeOfHead(const unsigned char* head, std::size_t n) {
  if (n == 0) return kTypeError;
  if (n >= 2) {
    for (const Signature& s : kSignatures)
      if (head[0] == s.b0 && head[1] == s.b1) return s.type;
  }
  if (n >= 5) {
    for (const Executable& e : kExecutables)
      if (head[2] == e.b2 && head[3] == e.b3 && head[4] == e.b4) return e.type;
  }
  return kTypeNone;
}

CannotOpenFileError::CannotOpenFileError(const std::string& path, int code)
    : std::runtime_error("Cannot open file \"" + path + "\". " + fs::ErrorText(code)), code_(code) {}

std::string GetPicFileType(const std::string& path) {
  unsigned char head[kPicHeadBytes];
  int error = 0;
  const long long n = fs::ReadHead(path, head, sizeof head, error);
  if (n < 0) throw CannotOpenFileError(path, error);
  return PicFileTypeOfHead(head, static_cast<std::size_t>(n));
}

}  // namespace zelvo
