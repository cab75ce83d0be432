#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/Fs.h"

// Tells a file's real type from its first bytes, whatever its name says.
namespace zelvo {

// The type texts besides the twelve types.
inline constexpr char kTypeNone[] = "None";    // content matched no signature
inline constexpr char kTypeError[] = "Error";  // empty file, or (in the analysis) unreadable

// The most bytes the detection ever looks at.
inline constexpr std::size_t kPicHeadBytes = 5;

// The type of content that starts with `head` (n bytes, n <= kPicHeadBytes; n is smaller only
// for a shorter file): "bmp", "jpg", "gif", "pcx", "png", "psd", "ras", "sgi", "tiff", "swf"
// from bytes 0-1, else "exe" or "sys" from bytes 2-4; "None" when nothing matches (a file of 1
// to 4 bytes included); "Error" for an empty file.
std::string PicFileTypeOfHead(const unsigned char* head, std::size_t n);

// The file could not be opened or read: "Cannot open file "<path>". <system's reason>", where
// the reason for a FIFO, socket or device is "Not a regular file; it is not read.".
class CannotOpenFileError : public std::runtime_error {
 public:
  CannotOpenFileError(const std::string& path, int code);
  int Code() const { return code_; }

 private:
  int code_;
};

// The type of the file at `path`, read from at most its first five bytes. Throws
// CannotOpenFileError when it cannot be opened or read (a folder included).
std::string GetPicFileType(const std::string& path);

// ---- The extended detection: today's formats, strict matching ----

// The most bytes the extended detection ever looks at.
inline constexpr std::size_t kExtendedHeadBytes = 32;

// Which table a detection uses: the extended one (the default of the window and zelvo-cli) or
// the classic ten signatures of GetPicFileType.
enum class PicDetection { Extended, Classic };

// The type of content that starts with `head` (n bytes, n <= kExtendedHeadBytes; smaller only for
// a shorter file). Knows the classic types, each by its whole signature ("jpg" FF D8 FF and a
// marker, "png" its eight bytes, "gif" GIF87a/GIF89a, "bmp" BM with a known header size, "tiff"
// II*\0 as well as MM\0* with the offset of its first directory, and the BigTIFF II+\0 / MM\0+,
// "psd" 8BPS version 1, "exe"/"sys" an MZ header, "swf" FWS or CWS only with a plausible version
// and length and the stage rectangle or zlib header that must follow...), and "webp", "heic",
// "avif", "jxl", "ico", "cur", "psb", "dds", "qoi". Where a signature is short, the structure
// behind it must fit too, so that text that merely starts with it stays "None". Content that only
// half matches a signature is "None"; an empty file is "Error".
std::string ExtendedPicFileTypeOfHead(const unsigned char* head, std::size_t n);

// The type of the file at `path` by the chosen table, reading at most kExtendedHeadBytes (or the
// classic five). Throws CannotOpenFileError as GetPicFileType does.
// With `facts`, it also receives what the file that was read was: its identity, size and time (a
// link's target for a link). Only a regular file is read: a folder, FIFO, socket or device, also
// one a link leads to, throws CannotOpenFileError without being opened; with `followLinks` false,
// so does a link.
std::string DetectPicFileType(const std::string& path, PicDetection detection, fs::HeadFacts* facts = nullptr,
                              bool followLinks = true);

}  // namespace zelvo
