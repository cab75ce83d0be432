#pragma once

#include <cstdint>
#include <string>

// Text helpers that several parts of the program share: the edits' blank trimming, the search
// folders' trailing separator, whole-number parsing and thousands grouping.
namespace zelvo {

// The text without its leading and trailing blanks and control characters (bytes up to " ").
std::string TrimBlanks(const std::string& text);

// A search folder as the two search edits keep it: the text with the path separator appended
// when its last character is not one. A text that is empty or holds only blanks stays as it is,
// so that an empty edit never turns into the file-system root.
std::string WithTrailingSeparator(const std::string& text);

// The path without the separators at its end, a root excepted: "/" stays "/", and on Windows
// "C:\" stays "C:\" (not "C:", which names the drive's current folder).
std::string WithoutTrailingSeparators(const std::string& path);

// Converts a whole number in decimal to a 32-bit signed integer. Leading blanks and one sign
// are accepted; anything after the digits is not. Throws std::runtime_error
// "'<text>' is not a valid integer value" for anything else, or for a value outside the range.
int32_t StrToInt32(const std::string& text);

// A whole number with the locale's thousands separator between groups of three digits.
std::string FormatThousands(uint64_t n);

}  // namespace zelvo
