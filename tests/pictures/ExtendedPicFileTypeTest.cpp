// The extended detection: real files written by ImageMagick, hand-made headers of the formats it
// cannot write, and near-misses that must stay "None".
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pictures/PicFileType.h"
#include "support/Bytes.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::Bytes;
using test::TempDir;
using test::WriteFile;

// A run of n zero bytes, used to pad hand-made headers to the length the detector reads.
std::string Zeros(std::size_t n) {
  return std::string(n, '\0');
}

// The low byte of each value.
std::string LowBytes(std::initializer_list<uint32_t> values) {
  // Only the low eight bits of each value are kept, so callers can pass shifted values such as v
  // >> 8 without masking them first.
  std::string out;
  for (const uint32_t v : values) out.push_back(static_cast<char>(v & 0xFF));
  return out;
}

std::string Le32(uint32_t v) {
  // Little-endian order: 0x12345678 becomes the bytes 78 56 34 12, the order of a Flash header's
  // file length.
  return LowBytes({v, v >> 8, v >> 16, v >> 24});
}

// The stage rectangle of a Flash movie: the bit count (5 bits), then x-min, x-max, y-min, y-max
// of that many bits each, most significant first, padded to whole bytes.
std::string SwfRect(unsigned bits, uint32_t xMin, uint32_t xMax, uint32_t yMin, uint32_t yMax) {
  // One bool per bit, collected in writing order and packed into bytes only at the end.
  std::vector<bool> stream;
  const auto put = [&stream](uint32_t value, unsigned count) {
    // Counts i down from count - 1 to 0, so each value's most significant bit is pushed first.
    for (unsigned i = count; i-- > 0;) stream.push_back((value >> i & 1) != 0);
  };
  put(bits, 5);
  for (const uint32_t v : {xMin, xMax, yMin, yMax}) put(v, bits);
  // Rounds the bit count up to whole bytes. The movie's rectangle has 5 + 4 × 15 = 65 bits, which
  // gives (65 + 7) / 8 = 9 bytes, the last holding one bit and seven zero pad bits.
  std::string out((stream.size() + 7) / 8, '\0');
  for (std::size_t i = 0; i < stream.size(); ++i)
    if (stream[i]) out[i / 8] = static_cast<char>(out[i / 8] | 0x80 >> i % 8);
  return out;
}

// A zlib stream holding `data` in one stored (uncompressed) deflate block, with its Adler-32.
std::string ZlibStored(const std::string& data) {
  // Adler-32 as zlib defines it: a starts at 1 and b at 0, both kept modulo 65521. For 16 zero
  // bytes a stays 1 and b becomes 16, giving 0x00100001.
  uint32_t a = 1, b = 0;
  for (const char c : data) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  const auto len = static_cast<unsigned>(data.size());
  const uint32_t adler = b << 16 | a;
  // 0x78 0x01 is a valid zlib header for deflate, since 0x7801 = 30721 = 31 × 991. The next byte
  // marks a final stored block, then LEN and its complement NLEN follow, each 16 bits low byte
  // first. The checksum is appended high byte first.
  return LowBytes({0x78, 0x01, 0x01, len, len >> 8, ~len, ~len >> 8}) + data +
         LowBytes({adler >> 24, adler >> 16, adler >> 8, adler});
}

// A whole Flash movie of one empty frame on a 550 x 400 stage: plain ("FWS") or compressed with
// zlib ("CWS"), as a player reads it.
std::string SwfMovie(bool compressed, unsigned version) {
  // The stage rectangle uses 15-bit fields, enough for 11000, which is 550 × 20 in the twentieths
  // of a pixel that the format counts in.
  const std::string body = SwfRect(15, 0, 11000, 0, 8000) + Bytes({0x00, 0x18, 0x01, 0x00}) +
                           Bytes({0x40, 0x00}) /* ShowFrame */ + Bytes({0x00, 0x00}) /* End */;
  // The version goes in as one raw byte, so the cases can try 0, 1, 5, 10 and 200. The length
  // field counts the 8-byte header plus the uncompressed body, even when the body is then stored
  // compressed.
  const std::string header = std::string(compressed ? "CWS" : "FWS") + static_cast<char>(version) +
                             Le32(static_cast<uint32_t>(8 + body.size()));
  // Only the body is wrapped in zlib; the signature, version and length stay readable in both
  // forms.
  return header + (compressed ? ZlibStored(body) : body);
}

#ifndef _WIN32
// Writes a small picture with ImageMagick's convert; false when it cannot write that format.
bool Convert(const std::string& options, const std::string& format, const std::string& path) {
  // The output argument is ImageMagick's format prefix joined to the path, for example "TIFF:"
  // plus the temporary path, so the format is chosen explicitly while the file itself has no
  // extension. All of convert's output is discarded.
  const std::string command =
      "convert -size 16x12 gradient:red-blue " + options + " '" + format + path + "' >/dev/null 2>&1";
  // Success needs a zero exit status and a non-empty file, so a convert build that lacks a codec
  // counts as unable to write the format instead of failing the test.
  return std::system(command.c_str()) == 0 && fs::Exists(path) && !test::ReadFile(path).empty();
}
#endif

TEST(ExtendedPicFileType, ImageMagickFiles) {
#ifdef _WIN32
  // The whole table is skipped under Windows builds; the native run covers it.
  GTEST_SKIP() << "ImageMagick's convert runs on the host; the table runs in the native tests";
#else
  if (std::system("convert -version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  struct Case {
    const char* options;  // convert's options before the output
    const char* output;   // format prefix and file name (no extension: the name plays no part)
    const char* expected;
    // Format keeps the text up to and including the colon, and Name keeps what follows:
    // "TIFF:tiff-msb" gives "TIFF:" and "tiff-msb".
    std::string Format() const { return std::string(output).substr(0, std::string(output).find(':') + 1); }
    std::string Name() const { return std::string(output).substr(std::string(output).find(':') + 1); }
  };
  const Case cases[] = {
      {"", "WEBP:webp", "webp"},
      {"", "HEIC:heic", "heic"},
      {"", "AVIF:avif", "avif"},
      {"", "ICO:ico", "ico"},
      {"-define tiff:endian=msb", "TIFF:tiff-msb", "tiff"},
      {"-define tiff:endian=lsb", "TIFF:tiff-lsb", "tiff"},
      {"", "TIFF64:bigtiff", "tiff"},
      {"-define tiff:endian=msb", "TIFF64:bigtiff-msb", "tiff"},
      {"", "PSD:psd", "psd"},
      {"", "PSB:psb", "psb"},
      {"", "DDS:dds", "dds"},
      // The classic types, each by its whole signature.
      {"", "JPEG:jpeg", "jpg"},
      {"", "PNG:png", "png"},
      {"", "GIF:gif", "gif"},
      {"", "BMP:bmp", "bmp"},
      {"", "BMP3:bmp3", "bmp"},
      {"", "PCX:pcx", "pcx"},
      {"", "SUN:ras", "ras"},
      {"", "SGI:sgi", "sgi"},
  };
  TempDir dir;
  std::string skipped;
  for (const Case& c : cases) {
    const std::string path = dir / c.Name();
    // Formats the installed ImageMagick cannot write are collected and reported, not failed, so
    // the test passes on machines with fewer codecs.
    if (!Convert(c.options, c.Format(), path)) {
      skipped += std::string(" ") + c.output;
      continue;
    }
    // Detection goes by content alone, because none of the names carries an extension.
    EXPECT_EQ(DetectPicFileType(path, PicDetection::Extended), c.expected) << c.output;
  }
  if (!skipped.empty())
    std::printf("[  SKIPPED ] the installed ImageMagick cannot write:%s\n", skipped.c_str());
#endif
}

TEST(ExtendedPicFileType, HandMadeHeadersAndNearMisses) {
  struct Case {
    const char* name;
    std::string content;
    const char* expected;
  };
  // A 24-byte file-type box: 4 size bytes, "ftyp", a 4-byte major brand, 4 zero bytes of minor
  // version and 8 bytes of compatible brands, so 4 + 4 + 4 + 4 + 8 = 24 = 0x18. The odd-size case
  // breaks exactly this count.
  const std::string ftyp = Bytes({0x00, 0x00, 0x00, 0x18}) + "ftyp";
  const Case cases[] = {
      {"jxl-codestream", Bytes({0xFF, 0x0A, 0xFA, 0x7F, 0x01, 0x90}) + Zeros(20), "jxl"},
      {"jxl-container",
       Bytes({0, 0, 0, 0x0C}) + "JXL " + Bytes({0x0D, 0x0A, 0x87, 0x0A, 0, 0, 0, 0x14}) + "ftypjxl ", "jxl"},
      {"cur", Bytes({0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 4, 0, 5, 0, 0x30, 0x01, 0, 0, 0x16, 0, 0, 0}) + Zeros(8),
       "cur"},
      {"psb", "8BPS" + Bytes({0, 2}) + Zeros(6) + Bytes({0, 3, 0, 0, 1, 0, 0, 0, 1, 0, 0, 8, 0, 3}), "psb"},
      {"qoi", "qoif" + Bytes({0, 0, 1, 0, 0, 0, 0, 0x80, 4, 0}) + Zeros(8), "qoi"},
      {"heic-by-mif1", ftyp + "mif1" + Zeros(4) + "mif1heic", "heic"},
      {"heic-msf1-hevc", ftyp + "msf1" + Zeros(4) + "msf1hevc", "heic"},
      {"avif-by-mif1", ftyp + "mif1" + Zeros(4) + "mif1avif", "avif"},
      {"avis", ftyp + "avis" + Zeros(4) + "avismsf1", "avif"},
      {"webp-lossless", "RIFF" + Bytes({0x1A, 0, 0, 0}) + "WEBPVP8L" + Zeros(8), "webp"},
      // Near-misses: the same containers or lead bytes, other content.
      {"wave", "RIFF" + Bytes({0x24, 0, 0, 0}) + "WAVEfmt " + Zeros(16), "None"},
      {"webp-no-chunk", "RIFF" + Bytes({0x24, 0, 0, 0}) + "WEBPdata" + Zeros(8), "None"},
      {"mp4", ftyp + "mp42" + Zeros(4) + "mp42isom", "None"},
      {"isom", ftyp + "isom" + Zeros(4) + "isomiso2", "None"},
      {"mif1-only", ftyp + "mif1" + Zeros(4) + "mif1miaf", "None"},
      {"msf1-avif", ftyp + "msf1" + Zeros(4) + "msf1avif", "None"},
      {"ftyp-odd-size", Bytes({0, 0, 0, 0x19}) + "ftypheic" + Zeros(12), "None"},
      {"bigtiff-junk", "MM" + Bytes({0, 0x2B, 0x13, 0x37, 0xBE, 0xEF}) + Zeros(8), "None"},
      {"bigtiff-le-junk", "II" + Bytes({0x2B, 0, 4, 0, 0, 0}) + Zeros(8), "None"},
      {"tiff-short", "MM" + Bytes({0, 0x2A}), "None"},
      {"mm-text", "MMMMMMMMMMMM", "None"},
      {"psd-version-3", "8BPS" + Bytes({0, 3}) + Zeros(20), "None"},
      {"psd-reserved", "8BPS" + Bytes({0, 1, 0, 0, 7}) + Zeros(20), "None"},
      {"dds-bad-size", "DDS " + Bytes({0x7D, 0, 0, 0}) + Zeros(20), "None"},
      {"qoi-channels", "qoif" + Bytes({0, 0, 1, 0, 0, 0, 1, 0, 5, 0}) + Zeros(8), "None"},
      {"qoi-empty", "qoif" + Zeros(20), "None"},
      {"ico-no-images", Bytes({0, 0, 1, 0, 0, 0}) + Zeros(26), "None"},
      {"ico-reserved", Bytes({0, 0, 1, 0, 1, 0, 16, 16, 0, 9, 1, 0, 32, 0, 0x68, 4, 0, 0, 0x16, 0, 0, 0}),
       "None"},
      {"mpeg-ps", Bytes({0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1}) + Zeros(16), "None"},
      {"jxl-half-container", Bytes({0, 0, 0, 0x0C}) + "JXL " + Bytes({0x0D, 0x0A, 0x00, 0x0A}), "None"},
      // The classic quirks are gone: whole signatures only.
      {"gi-text", "GIve me a break", "None"},
      {"bm-text", "BMW and more, much more text", "None"},
      {"bm-two", "BM", "None"},
      {"jpeg-half", Bytes({0xFF, 0xD8, 0x00, 0x00}), "None"},
      {"png-half", Bytes({0x89, 0x50, 0x4E, 0x47, 0x00}), "None"},
      {"dos-no-mz", Bytes({0x00, 0x00, 0x50, 0x00, 0x02, 0x00}), "None"},
      {"exe", Bytes({0x4D, 0x5A, 0x50, 0x00, 0x02, 0x00}), "exe"},
      {"sys", Bytes({0x4D, 0x5A, 0x90, 0x00, 0x03, 0x00}) + Zeros(40), "sys"},
      {"swf-compressed", SwfMovie(true, 10), "swf"},
      {"swf-plain", SwfMovie(false, 10), "swf"},
      {"swf-plain-v1", SwfMovie(false, 1), "swf"},
      // Short signatures need the structure behind them: text and near-misses stay "None".
      {"minutes.txt", "CWS minutes of the meeting, 3 March\nPresent: all\n", "None"},
      {"fws-text", "FWS: frame work schedule for the week\n", "None"},
      {"cws-numbered-minutes", "CWS2024 minutes of the board\n", "None"},
      {"cws-text-zlib-like", "CWS\x0a\x20\x20\x20\x0ax^ and more text", "None"},
      {"cws-huge-length", "CWS\x0A" + Le32(0x40000000) + ZlibStored(Zeros(16)), "None"},
      {"cws-reserved-block", "CWS\x0A" + Le32(40) + Bytes({0x78, 0x01, 0x07}) + Zeros(20), "None"},
      {"cws-stored-bad-length",
       "CWS\x0A" + Le32(40) + Bytes({0x78, 0x01, 0x01, 4, 0, 0xFB, 0xFE}) + Zeros(20), "None"},
      {"cws-head-only", "CWS" + Bytes({0x0A, 0x10, 0, 0, 0}), "None"},
      {"fws-head-only", "FWS" + Bytes({0x0A, 0x10, 0, 0, 0}), "None"},
      {"cws-before-compression", SwfMovie(true, 5), "None"},
      {"swf-version-0", SwfMovie(false, 0), "None"},
      {"swf-version-200", SwfMovie(true, 200), "None"},
      {"cws-bad-check-bits", "CWS\x0A" + Le32(40) + Bytes({0x78, 0x02}) + Zeros(20), "None"},
      {"cws-not-deflate", "CWS\x0A" + Le32(40) + Bytes({0x79, 0x01}) + Zeros(20), "None"},
      {"cws-too-short-length", "CWS\x0A" + Le32(9) + Bytes({0x78, 0x01}) + Zeros(20), "None"},
      {"fws-stage-off-zero", "FWS\x0A" + Le32(40) + SwfRect(15, 20, 11000, 0, 8000) + Zeros(12), "None"},
      {"fws-empty-stage", "FWS\x0A" + Le32(40) + SwfRect(15, 0, 0, 0, 8000) + Zeros(12), "None"},
      {"fws-short-length", "FWS\x0A" + Le32(12) + SwfRect(15, 0, 11000, 0, 8000) + Zeros(12), "None"},
      {"jpeg-no-marker", Bytes({0xFF, 0xD8, 0xFF, 0x00, 0x10}), "None"},
      {"jpeg-fill-byte", Bytes({0xFF, 0xD8, 0xFF, 0xFF, 0xE0}), "jpg"},
      {"tiff-ifd-inside-header", "II*" + Bytes({0, 4, 0, 0, 0}) + Zeros(8), "None"},
      {"tiff-msb-ifd-zero", "MM" + Bytes({0, 0x2A, 0, 0, 0, 0}) + Zeros(8), "None"},
      {"pcx-window-inverted", Bytes({0x0A, 0x05, 0x01, 0x08, 10, 0, 0, 0, 5, 0, 9, 0}) + Zeros(20), "None"},
      {"pcx", Bytes({0x0A, 0x05, 0x01, 0x08, 0, 0, 0, 0, 15, 0, 9, 0}) + Zeros(20), "pcx"},
      {"one-byte", "x", "None"},
      {"empty", "", "Error"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    // Each case gets its own file named after it in one temporary folder, so a failure message
    // names the case.
    WriteFile(dir / c.name, c.content);
    EXPECT_EQ(DetectPicFileType(dir / c.name, PicDetection::Extended), c.expected) << c.name;
  }
}

TEST(ExtendedPicFileType, ReadsAtMostItsHead) {
  // Whatever follows the first 32 bytes plays no part: brands beyond them are not seen.
  const std::string ftyp = Bytes({0x00, 0x00, 0x00, 0x24}) + "ftypmif1" + Zeros(4) + "mif1miafMA1Bmiaf";
  // The in-memory check passes kExtendedHeadBytes as the length while the buffer holds four bytes
  // more. Both it and the file check must give "None", so neither looks past that limit.
  EXPECT_EQ(ExtendedPicFileTypeOfHead(reinterpret_cast<const unsigned char*>((ftyp + "heic").data()),
                                      kExtendedHeadBytes),
            "None");
  TempDir dir;
  WriteFile(dir / "late-brand", ftyp + "heic");
  EXPECT_EQ(DetectPicFileType(dir / "late-brand", PicDetection::Extended), "None");
}

TEST(ExtendedPicFileType, ClassicTableOnRequest) {
  TempDir dir;
  // The classic table keeps its two-byte rule for Flash ("CW"), text included.
  WriteFile(dir / "minutes.txt", "CWS minutes of the meeting");
  // The same file detects differently by mode: Classic accepts the two-letter lead, while Extended
  // needs a valid header structure behind it.
  EXPECT_EQ(DetectPicFileType(dir / "minutes.txt", PicDetection::Classic), "swf");
  EXPECT_EQ(DetectPicFileType(dir / "minutes.txt", PicDetection::Extended), "None");
  WriteFile(dir / "gi-text", "GIve me a break");
  WriteFile(dir / "webp", "RIFF" + Bytes({0x1A, 0, 0, 0}) + "WEBPVP8 " + Zeros(8));
  EXPECT_EQ(DetectPicFileType(dir / "gi-text", PicDetection::Classic), "gif");
  // The WebP case is only known to the extended table, so Classic reports "None".
  EXPECT_EQ(DetectPicFileType(dir / "webp", PicDetection::Classic), "None");
  EXPECT_EQ(DetectPicFileType(dir / "webp", PicDetection::Extended), "webp");
  // A missing file throws instead of returning a type string; unlike the empty file, it cannot be
  // opened at all.
  EXPECT_THROW(DetectPicFileType(dir / "absent", PicDetection::Extended), CannotOpenFileError);
}

}  // namespace
}  // namespace zelvo
