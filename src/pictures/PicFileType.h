#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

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

// The file could not be opened or read: "Cannot open file "<path>". <system's reason>".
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

}  // namespace zelvo
