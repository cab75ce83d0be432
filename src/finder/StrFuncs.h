#pragma once

#include <string>

// Text helpers of the large-file search.
namespace zelvo {

// The text after the last occurrence of `delimiter`; "" when it does not occur or is the last
// character.
std::string TextAfterLast(const std::string& text, char delimiter);

// The text with its bytes in reverse order.
std::string ReverseText(const std::string& text);

}  // namespace zelvo
