/*
 * Measures text in terminal columns and lays out rows as aligned columns. DisplayWidth decodes
 * UTF-8 loosely and gives two columns to code points in IsWide's ranges, one to all others.
 * PrintTable measures every cell first to find each column's width, then pads the cells row by
 * row.
 */
#include "cli/Table.h"

#include <algorithm>
#include <cstdint>

namespace zelvo::cli {
namespace {

bool IsWide(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) ||
         (cp >= 0x20000 && cp <= 0x3FFFD);
}

}  // namespace

std::size_t DisplayWidth(const std::string& text) {
  std::size_t width = 0;
  // No checking: a stray continuation byte counts as a character of its own, one column wide.
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    uint32_t cp = b;
    std::size_t len = 1;
    if (b >= 0xF0) {
      len = 4;
      cp = b & 0x07;
    } else if (b >= 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if (b >= 0xC0) {
      len = 2;
      cp = b & 0x1F;
    }
    // A sequence cut off at the end uses only the bytes that remain.
    if (i + len > text.size()) len = text.size() - i;
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    width += IsWide(cp) ? 2 : 1;
    i += len;
  }
  return width;
}

void PrintTable(std::ostream& os, const std::vector<std::vector<std::string>>& rows,
                const std::vector<bool>& rightAligned) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length; widths grows to the longest row.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(row[i]));
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const bool last = i + 1 == row.size();
      const std::size_t pad = widths[i] - DisplayWidth(row[i]);
      const bool right = i < rightAligned.size() && rightAligned[i];
      if (right) line.append(pad, ' ');
      line += row[i];
      // Example: widths {4,2}, row {"ab","7"}, with column 1 right-aligned, gives "ab" plus 2
      // blanks, the 2-blank gap, then " 7".
      if (!right && !last) line.append(pad, ' ');
      if (!last) line += "  ";
    }
    os << line << '\n';
  }
}

}  // namespace zelvo::cli
