#include "common/NamePattern.h"

#include "common/Text.h"

namespace zelvo {
namespace {

#ifdef _WIN32
constexpr bool kIgnoreCase = true;
#else
constexpr bool kIgnoreCase = false;
#endif

char Folded(char c) {
  return kIgnoreCase && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the UTF-8 character that starts at `i` of `text` (1 for a stray byte).
std::size_t CharLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  for (std::size_t k = 1; k < n; ++k)
    if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return k;
  return n;
}

}  // namespace

bool NameMatches(std::string_view pattern, std::string_view name) {
  // The greedy match with one remembered "*": on a mismatch, the last "*" takes one more
  // character and the rest of the pattern is tried again from there. Earlier stars never need
  // to be revisited, so the cost stays within the product of the lengths, without recursion.
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += CharLength(name, n);
    } else if (p < pattern.size() && Folded(pattern[p]) == Folded(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      starN += CharLength(name, starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

NamePatterns::NamePatterns(std::vector<std::string> patterns) {
  for (std::string& p : patterns)
    if (!p.empty()) patterns_.push_back(std::move(p));
}

NamePatterns NamePatterns::FromList(const std::string& list) {
  std::vector<std::string> patterns;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find(';', start);
    patterns.push_back(
        TrimBlanks(list.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return NamePatterns(std::move(patterns));
}

bool NamePatterns::Matches(std::string_view name) const {
  for (const std::string& p : patterns_)
    if (NameMatches(p, name)) return true;
  return false;
}

}  // namespace zelvo
