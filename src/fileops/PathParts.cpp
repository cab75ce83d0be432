/*
 * Splits paths at their last separator, builds the names tried for numbered copies, and cuts
 * copy-list text into entries.
 */
#include "fileops/PathParts.h"

#include "platform/PathSep.h"

namespace zelvo {

std::string NamePart(const std::string& path) {
  const std::size_t sep = path.rfind(kPathSep);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string FolderPart(const std::string& path) {
  const std::size_t sep = path.rfind(kPathSep);
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string NumberedName(const std::string& base, unsigned number) {
  if (number == 0) return base;
  // For base "/a/b.txt" and number 2 this gives "/a/" + "复件(2)" + "b.txt" = "/a/复件(2)b.txt".
  return FolderPart(base) + "复件(" + std::to_string(number) + ")" + NamePart(base);
}

std::vector<std::string> SplitCopyList(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    // CR LF is consumed as one break, so "x\r\ny\n" gives "x" and "y" with no empty line between
    // or after.
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // The last line counts even without a break; empty text gives no entries.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace zelvo
