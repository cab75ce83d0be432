#include "fileops/FailureTexts.h"

namespace zelvo {
namespace {

// The end of a failure line: the closing quote, "failed" and the reason where one is known.
std::string Because(const std::string& reason) {
  return reason.empty() ? std::string("' failed") : "' failed: " + reason;
}

}  // namespace

std::string CopyFailureText(const std::string& source, const std::string& target, const std::string& reason) {
  return "copying '" + source + "' into '" + target + Because(reason);
}

std::string DeleteFailureText(const std::string& path, const std::string& reason) {
  return "deleting '" + path + Because(reason);
}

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
