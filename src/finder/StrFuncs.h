#pragma once

#include <cstdint>
#include <string>

// Small text helpers of the large-file search and the picture analysis.
namespace zelvo {

// The text after the last occurrence of `delimiter`; "" when it does not occur or is the last
// character.
std::string TextAfterLast(const std::string& text, char delimiter);

// The text with its bytes in reverse order.
std::string ReverseText(const std::string& text);

// The text without its leading and trailing blanks and control characters (bytes up to " ").
std::string TrimBlanks(const std::string& text);

// A search folder as the two search edits keep it: the text with the path separator appended
// when its last character is not one. A text that is empty or holds only blanks stays as it is,
// so that an empty edit never turns into the file-system root.
std::string WithTrailingSeparator(const std::string& text);

// Converts a whole number in decimal to a 32-bit signed integer. Leading blanks and one sign
// are accepted; anything after the digits is not. Throws std::runtime_error
// "'<text>' is not a valid integer value" for anything else, or for a value outside the range.
int32_t StrToInt32(const std::string& text);

}  // namespace zelvo
