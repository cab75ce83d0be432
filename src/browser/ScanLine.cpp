#include "browser/ScanLine.h"

#include <cstdio>

#include "platform/Locale.h"

namespace zelvo {
namespace {

// The locale is read once: it does not change while the program runs, and the lists format
// tens of thousands of values in a row.
char TimeSep() {
  static const char sep = locale::TimeSeparator();
  return sep;
}

void AppendTwoDigits(std::string& out, int v) {
  out.push_back(static_cast<char>('0' + (v / 10) % 10));
  out.push_back(static_cast<char>('0' + v % 10));
}

}  // namespace

std::string FormatScanTime(fs::FileTime t) {
  const fs::LocalTime lt = fs::ToLocalTime(t);
  char year[16];
  std::snprintf(year, sizeof year, "%04d", lt.year);
  std::string out;
  out.reserve(16);
  out += year;
  out.push_back('-');
  AppendTwoDigits(out, lt.month);
  out.push_back('-');
  AppendTwoDigits(out, lt.day);
  out.push_back(' ');
  AppendTwoDigits(out, lt.hour);
  out.push_back(TimeSep());
  AppendTwoDigits(out, lt.minute);
  return out;
}

ScanLine SplitScanLine(std::string_view line) {
  ScanLine s;
  if (line.empty()) return s;
  s.kind = line[0];
  s.time = line.substr(1, 16);
  if (line.size() > 17) s.rest = line.substr(17);
  return s;
}

std::string_view SizeField(std::string_view rest) {
  const std::size_t bar = rest.find('|');
  return bar == std::string_view::npos ? rest : rest.substr(0, bar);
}

std::string_view NameField(std::string_view rest) {
  const std::size_t bar = rest.find('|');
  return bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
}

}  // namespace zelvo
