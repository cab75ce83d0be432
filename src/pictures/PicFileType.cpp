#include "pictures/PicFileType.h"

#include <cstdint>
#include <cstring>
#include <string_view>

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

namespace {

std::string WhyNotOpened(int code) {
  if (code == fs::kErrorNotRegular) return "Not a regular file; it is not read.";
  return fs::ErrorText(code);
}

}  // namespace

CannotOpenFileError::CannotOpenFileError(const std::string& path, int code)
    : std::runtime_error("Cannot open file \"" + path + "\". " + WhyNotOpened(code)), code_(code) {}

std::string GetPicFileType(const std::string& path) {
  unsigned char head[kPicHeadBytes];
  int error = 0;
  const long long n = fs::ReadHead(path, head, sizeof head, error);
  if (n < 0) throw CannotOpenFileError(path, error);
  return PicFileTypeOfHead(head, static_cast<std::size_t>(n));
}

namespace {

// The first bytes of a file, read strictly: every question about bytes beyond the end is "no".
class Head {
 public:
  Head(const unsigned char* bytes, std::size_t n) : bytes_(bytes), n_(n) {}
  bool Has(std::size_t count) const { return n_ >= count; }
  // True when the bytes at `offset` are `text` (its characters, NULs included).
  bool Is(std::size_t offset, std::string_view text) const {
    return Has(offset + text.size()) && std::memcmp(bytes_ + offset, text.data(), text.size()) == 0;
  }
  unsigned At(std::size_t offset) const { return bytes_[offset]; }
  uint32_t Le16(std::size_t o) const { return At(o) | At(o + 1) << 8; }
  uint32_t Le32(std::size_t o) const { return Le16(o) | Le16(o + 2) << 16; }
  uint32_t Be32(std::size_t o) const { return At(o) << 24 | At(o + 1) << 16 | At(o + 2) << 8 | At(o + 3); }
  std::string_view Text(std::size_t offset, std::size_t count) const {
    return {reinterpret_cast<const char*>(bytes_) + offset, count};
  }

 private:
  const unsigned char* bytes_;
  std::size_t n_;
};

using namespace std::string_view_literals;

// BM, a file size, two reserved words of zero, the pixel offset, and a DIB header of one of the
// sizes that Windows and OS/2 define.
bool IsBmp(const Head& h) {
  if (!h.Is(0, "BM"sv) || !h.Has(18) || h.Le32(6) != 0) return false;
  switch (h.Le32(14)) {
    case 12:
    case 16:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
      return h.Le32(10) >= 14 + h.Le32(14);
    default:
      return false;
  }
}

// PCX version 5: no or run-length encoding, 1, 2, 4 or 8 bits per plane, and a picture window
// whose greatest corner is not below its least.
bool IsPcx(const Head& h) {
  if (!h.Has(12) || h.At(0) != 0x0A || h.At(1) != 0x05 || h.At(2) > 1) return false;
  const unsigned bits = h.At(3);
  return (bits == 1 || bits == 2 || bits == 4 || bits == 8) && h.Le16(8) >= h.Le16(4) &&
         h.Le16(10) >= h.Le16(6);
}

// SGI: magic 474, verbatim or RLE storage, 1 or 2 bytes per channel, 1 to 3 dimensions.
bool IsSgi(const Head& h) {
  if (!h.Is(0, "\x01\xDA"sv) || !h.Has(6) || h.At(2) > 1) return false;
  const unsigned dimension = h.At(4) << 8 | h.At(5);
  return (h.At(3) == 1 || h.At(3) == 2) && dimension >= 1 && dimension <= 3;
}

// 8BPS, the version, and six reserved bytes of zero.
bool IsPhotoshop(const Head& h, char version) {
  return h.Is(0, "8BPS\0"sv) && h.Has(12) && h.At(5) == static_cast<unsigned>(version) &&
         h.Is(6, "\0\0\0\0\0\0"sv);
}

// TIFF in either byte order, with the offset of its first directory behind the header; BigTIFF
// with its offset size 8 and a reserved zero word.
bool IsTiff(const Head& h) {
  if (h.Is(0, "II*\0"sv)) return h.Has(8) && h.Le32(4) >= 8;
  if (h.Is(0, "MM\0*"sv)) return h.Has(8) && h.Be32(4) >= 8;
  return h.Is(0, "II+\0\x08\0\0\0"sv) || h.Is(0, "MM\0+\0\x08\0\0"sv);
}

// An icon or cursor directory: reserved 0, the kind, 1 to 255 images, and a first entry whose
// reserved byte is 0, whose size is not 0 and whose data lies behind the directory.
bool IsIconDirectory(const Head& h, unsigned kind) {
  if (!h.Has(22) || h.Le16(0) != 0 || h.Le16(2) != kind) return false;
  const uint32_t count = h.Le16(4);
  if (count == 0 || count > 255 || h.At(9) != 0) return false;
  if (kind == 1 && h.Le16(10) > 1) return false;  // colour planes of an icon: 0 or 1
  return h.Le32(14) != 0 && h.Le32(18) >= 6 + 16 * count;
}

// The brands of HEVC and AV1 still images and sequences.
constexpr std::string_view kHeicBrands[] = {"heic", "heix", "hevc", "hevx"};
constexpr std::string_view kAvifBrands[] = {"avif", "avis"};

template <std::size_t N>
bool IsBrand(std::string_view brand, const std::string_view (&set)[N]) {
  for (std::string_view b : set)
    if (b == brand) return true;
  return false;
}

// An ISO-BMFF file-type box at the start: its size (16 plus 4 per compatible brand), "ftyp",
// the major brand, the minor version, then the compatible brands (those within the head).
// "heic" for the HEVC image brands, or mif1/msf1 with one of them compatible; "avif" for the AV1
// image brands, or mif1 with avif compatible; "" for anything else (video included).
const char* IsoMediaType(const Head& h) {
  if (!h.Is(4, "ftyp"sv) || !h.Has(16)) return nullptr;
  const uint32_t size = h.Be32(0);
  if (size < 16 || size % 4 != 0) return nullptr;
  const std::string_view major = h.Text(8, 4);
  if (IsBrand(major, kHeicBrands)) return "heic";
  if (IsBrand(major, kAvifBrands)) return "avif";
  const bool mif1 = major == "mif1"sv;
  if (!mif1 && major != "msf1"sv) return nullptr;
  for (std::size_t o = 16; o + 4 <= size && h.Has(o + 4); o += 4) {
    const std::string_view brand = h.Text(o, 4);
    if (IsBrand(brand, kHeicBrands)) return "heic";
    if (mif1 && brand == "avif"sv) return "avif";
  }
  return nullptr;
}

// RIFF, a size, WEBP, and a first chunk of one of the three WebP kinds.
bool IsWebp(const Head& h) {
  return h.Is(0, "RIFF"sv) && h.Is(8, "WEBP"sv) &&
         (h.Is(12, "VP8 "sv) || h.Is(12, "VP8L"sv) || h.Is(12, "VP8X"sv));
}

// The JPEG XL codestream, or the 12-byte signature box of its container.
bool IsJxl(const Head& h) {
  return h.Is(0, "\xFF\x0A"sv) || h.Is(0, "\0\0\0\x0CJXL \x0D\x0A\x87\x0A"sv);
}

// qoif, a width and height that are not 0, 3 or 4 channels and colour space 0 or 1.
bool IsQoi(const Head& h) {
  return h.Is(0, "qoif"sv) && h.Has(14) && h.Be32(4) != 0 && h.Be32(8) != 0 &&
         (h.At(12) == 3 || h.At(12) == 4) && h.At(13) <= 1;
}

// A JPEG start-of-image marker followed by the next marker (FF and a marker code; JPEG files
// begin with an APPn, DQT, SOFn or another table marker, or with fill bytes FF).
bool IsJpeg(const Head& h) {
  return h.Is(0, "\xFF\xD8\xFF"sv) && h.Has(4) && h.At(3) >= 0xC0;
}

// Reads `count` bits from the head, most significant first, starting `bit` bits after `offset`.
uint32_t BitsAt(const Head& h, std::size_t offset, std::size_t bit, unsigned count) {
  uint32_t value = 0;
  for (unsigned i = 0; i < count; ++i, ++bit)
    value = value << 1 | (h.At(offset + bit / 8) >> (7 - bit % 8) & 1);
  return value;
}

// The oldest version of Flash that compressed its files, and a little above the last one there
// was; the largest movie taken for one (1 GiB uncompressed, far beyond what players loaded).
constexpr unsigned kFirstCompressedSwf = 6;
constexpr unsigned kLastSwfVersion = 50;
constexpr uint32_t kLargestSwf = 1u << 30;

// The start of a zlib stream: deflate with a window of at most 32 KiB, no preset dictionary, the
// check bits right, and a first block of a kind that exists (a stored one with its length and
// the length's complement).
bool IsZlibStart(const Head& h, std::size_t o) {
  if (!h.Has(o + 3)) return false;
  const unsigned cmf = h.At(o), flg = h.At(o + 1);
  if ((cmf & 0x0F) != 8 || cmf >> 4 > 7 || (flg & 0x20) != 0 || (cmf << 8 | flg) % 31 != 0) return false;
  const unsigned blockType = h.At(o + 2) >> 1 & 3;
  if (blockType == 3) return false;
  return blockType != 0 || (h.Has(o + 7) && (h.Le16(o + 3) ^ h.Le16(o + 5)) == 0xFFFF);
}

// A Flash movie: "FWS" (plain) or "CWS" (zlib), a version a player knew and the length of the
// whole uncompressed file, which holds at least the header, the stage, the frame rate and count
// and the end tag. What follows the eight bytes must be what a player reads next: in a plain
// file the stage rectangle (its least corner at 0, its greatest beyond it), in a compressed one
// the start of a zlib stream. Text that merely starts with "CWS" or "FWS" is none of this.
bool IsSwf(const Head& h) {
  const bool plain = h.Is(0, "FWS"sv);
  if (!plain && !h.Is(0, "CWS"sv)) return false;
  if (!h.Has(10)) return false;
  const unsigned version = h.At(3);
  if (version == 0 || version > kLastSwfVersion || (!plain && version < kFirstCompressedSwf)) return false;
  const uint32_t length = h.Le32(4);
  if (length >= kLargestSwf) return false;
  if (!plain) return length >= 8 + 1 + 4 + 2 && IsZlibStart(h, 8);
  const unsigned bits = h.At(8) >> 3;  // the size of each of the four corner values
  const std::size_t rectBytes = (5 + 4 * bits + 7) / 8;
  if (bits < 2 || !h.Has(8 + rectBytes)) return false;
  const uint32_t xMin = BitsAt(h, 8, 5, bits), xMax = BitsAt(h, 8, 5 + bits, bits);
  const uint32_t yMin = BitsAt(h, 8, 5 + 2 * bits, bits), yMax = BitsAt(h, 8, 5 + 3 * bits, bits);
  const uint32_t sign = 1u << (bits - 1);
  return xMin == 0 && yMin == 0 && xMax != 0 && yMax != 0 && xMax < sign && yMax < sign &&
         length >= 8 + rectBytes + 4 + 2;
}

// A DOS header (MZ) whose last-page size and page count are those of the classic table.
const char* DosProgramType(const Head& h) {
  if (h.Is(0, "MZP\0\x02"sv)) return "exe";
  if (h.Is(0, "MZ\x90\0\x03"sv)) return "sys";
  return nullptr;
}

}  // namespace

std::string ExtendedPicFileTypeOfHead(const unsigned char* bytes, std::size_t n) {
  if (n == 0) return kTypeError;
  const Head h(bytes, n);
  if (IsJpeg(h)) return "jpg";
  if (h.Is(0, "\x89PNG\r\n\x1A\n"sv)) return "png";
  if (h.Is(0, "GIF87a"sv) || h.Is(0, "GIF89a"sv)) return "gif";
  if (IsBmp(h)) return "bmp";
  if (IsTiff(h)) return "tiff";
  if (IsWebp(h)) return "webp";
  if (const char* type = IsoMediaType(h)) return type;
  if (IsJxl(h)) return "jxl";
  if (IsIconDirectory(h, 1)) return "ico";
  if (IsIconDirectory(h, 2)) return "cur";
  if (IsPhotoshop(h, 1)) return "psd";
  if (IsPhotoshop(h, 2)) return "psb";
  if (h.Is(0, "DDS \x7C\0\0\0"sv)) return "dds";
  if (IsQoi(h)) return "qoi";
  if (IsPcx(h)) return "pcx";
  if (h.Is(0, "\x59\xA6\x6A\x95"sv)) return "ras";
  if (IsSgi(h)) return "sgi";
  if (IsSwf(h)) return "swf";
  if (const char* type = DosProgramType(h)) return type;
  return kTypeNone;
}

std::string DetectPicFileType(const std::string& path, PicDetection detection, fs::HeadFacts* facts,
                              bool followLinks) {
  unsigned char head[kExtendedHeadBytes];
  const std::size_t want = detection == PicDetection::Classic ? kPicHeadBytes : kExtendedHeadBytes;
  int error = 0;
  const long long n = facts ? fs::ReadHeadAndFacts(path, head, want, error, *facts, followLinks)
                            : fs::ReadHead(path, head, want, error, followLinks);
  if (n < 0) throw CannotOpenFileError(path, error);
  const std::size_t got = static_cast<std::size_t>(n);
  return detection == PicDetection::Classic ? PicFileTypeOfHead(head, got)
                                            : ExtendedPicFileTypeOfHead(head, got);
}

}  // namespace zelvo
