/*
 * Small text helpers: trimming bytes up to the space, adding or stripping a path's final
 * separator, strict decimal parsing into 32 bits, and digit grouping with the locale's thousands
 * separator, which is read on the first call and kept.
 */
#include "common/Text.h"

#include <cstdio>
#include <stdexcept>

#include "platform/Locale.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// The locale is read once: it does not change while the program runs, and the lists format
// tens of thousands of values in a row.
const std::string& ThousandsSep() {
  static const std::string sep = locale::ThousandsSeparator();
  return sep;
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string WithTrailingSeparator(const std::string& text) {
  if (TrimBlanks(text).empty()) return text;
  if (text.back() == kPathSep) return text;
  return text + kPathSep;
}

std::string WithoutTrailingSeparators(const std::string& path) {
  // The loop never drops the first character, so "///" becomes "/" while "a//" becomes "a".
  std::size_t end = path.size();
  while (end > 1 && IsPathSeparator(path[end - 1])) --end;
#ifdef _WIN32
  // A bare "C:" has size 2 and is left as it is; only a longer path cut back to its drive letter
  // gets its separator back.
  if (end == 2 && path[1] == ':' && path.size() > 2) end = 3;
#endif
  return path.substr(0, end);
}

int32_t StrToInt32(const std::string& text) {
  const auto fail = [&text]() -> int32_t {
    throw std::runtime_error("'" + text + "' is not a valid integer value");
  };
  // Only spaces are skipped here, not tabs or other blanks, which then fail as non-digits.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return fail();
  // Accumulates in 64 bits and stops as soon as the value leaves the 32-bit range.
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return fail();
    value = value * 10 + (c - '0');
    // The bound is one above INT32_MAX so that "-2147483648" lasts until the sign is applied;
    // "+2147483648" is then caught by the range check below.
    if (value > int64_t{INT32_MAX} + 1) return fail();
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return fail();
  return static_cast<int32_t>(value);
}

std::string FormatThousands(uint64_t n) {
  char digits[24];
  const int len = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(n));
  const std::string& sep = ThousandsSep();
  std::string out;
  out.reserve(static_cast<std::size_t>(len) + (len / 3) * sep.size());
  for (int i = 0; i < len; ++i) {
    // A separator goes before each index whose remaining digit count is a multiple of three:
    // 1234567 has len 7, so one goes before indexes 1 and 4, giving 1,234,567.
    if (i > 0 && (len - i) % 3 == 0) out += sep;
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace zelvo
