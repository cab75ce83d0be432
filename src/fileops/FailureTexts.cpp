#include "fileops/FailureTexts.h"

namespace zelvo {

std::string FailureSummary(const std::vector<std::string>& lines, std::size_t shown) {
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < shown; ++i) {
    if (!text.empty()) text += '\n';
    text += lines[i];
  }
  if (lines.size() > shown) text += "\nand " + std::to_string(lines.size() - shown) + " more";
  return text;
}

}  // namespace zelvo
