/*
 * Joins the first `shown` lines with line breaks; with 7 lines and shown 5, it appends "……另有 2 项"
 * on a new line.
 */
#include "fileops/FailureTexts.h"

namespace zelvo {

std::string FailureSummary(const std::vector<std::string>& lines, std::size_t shown) {
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < shown; ++i) {
    if (!text.empty()) text += '\n';
    text += lines[i];
  }
  if (lines.size() > shown) text += "\n……另有 " + std::to_string(lines.size() - shown) + " 项";
  return text;
}

}  // namespace zelvo
