#include "cache/CacheTexts.h"

namespace zelvo {

std::string RefusedLine(const std::string& browser, const std::string& reason) {
  return browser + ": 未删除 - " + reason;
}

std::string DeleteNoticeText(const std::vector<std::string>& refusedLines) {
  std::string text = kDeleteNotice;
  for (const std::string& line : refusedLines) text += "\n" + line;
  return text;
}

}  // namespace zelvo
