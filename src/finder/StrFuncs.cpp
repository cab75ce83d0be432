#include "finder/StrFuncs.h"

namespace zelvo {

std::string ReverseText(const std::string& text) {
  return std::string(text.rbegin(), text.rend());
}

std::string TextAfterLast(const std::string& text, char delimiter) {
  // The first hit in the reversed text is the last occurrence in the text itself.
  const std::string reversed = ReverseText(text);
  const std::size_t hit = reversed.find(delimiter);
  if (hit == std::string::npos) return {};
  return text.substr(text.size() - hit);
}

}  // namespace zelvo
