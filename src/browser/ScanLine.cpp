#include "browser/ScanLine.h"

#include <cstdio>
#include <cstring>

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

// The part of a line before its name: the mark, the time field and, for a file, the size and
// "|". Large enough for the longest time field, a 20-digit size with six separators of up to 8
// bytes each, and the rest.
class LineHead {
 public:
  void Put(char c) { buf_[len_++] = c; }
  void Put(const char* s, std::size_t n) {
    std::memcpy(buf_ + len_, s, n);
    len_ += n;
  }
  void PutTwoDigits(int v) {
    buf_[len_++] = static_cast<char>('0' + v / 10 % 10);
    buf_[len_++] = static_cast<char>('0' + v % 10);
  }
  // A whole number with `sep` between groups of three digits.
  void PutThousands(uint64_t n, const std::string& sep) {
    char digits[20];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    for (int i = count - 1; i >= 0; --i) {
      buf_[len_++] = digits[i];
      if (i > 0 && i % 3 == 0) Put(sep.data(), sep.size());
    }
  }
  const char* Data() const { return buf_; }
  std::size_t Size() const { return len_; }

 private:
  char buf_[256];
  std::size_t len_ = 0;
};

}  // namespace

ScanLineFormatter::ScanLineFormatter()
    : thousands_(locale::ThousandsSeparator()), timeSeparator_(locale::TimeSeparator()) {
  if (thousands_.size() > 8) thousands_ = ",";  // no locale has one this long; LineHead relies on it
}

void ScanLineFormatter::FormatTime(fs::FileTime t) {
  const fs::LocalTime lt = fs::ToLocalTime(t);
  if (lt.year < 0 || lt.year > 9999) {
    timeText_ = FormatScanTime(t);  // at most 23 characters, for any int year
    return;
  }
  LineHead f;
  f.PutTwoDigits(lt.year / 100);
  f.PutTwoDigits(lt.year % 100);
  f.Put('-');
  f.PutTwoDigits(lt.month);
  f.Put('-');
  f.PutTwoDigits(lt.day);
  f.Put(' ');
  f.PutTwoDigits(lt.hour);
  f.Put(timeSeparator_);
  f.PutTwoDigits(lt.minute);
  timeText_.assign(f.Data(), f.Size());
}

void ScanLineFormatter::Append(std::string& out, const EntryRecord& entry, bool markLinks) {
  if (!timeValid_ || entry.mtime != lastTime_) {
    FormatTime(entry.mtime);
    lastTime_ = entry.mtime;
    timeValid_ = true;
  }
  LineHead head;
  const bool linkLine = markLinks && entry.link;
  if (linkLine)
    head.Put(entry.IsFolder() ? kFolderLinkMark : kFileLinkMark);
  else
    head.Put(entry.IsFolder() ? kFolderMark : kFileMark);
  head.Put(timeText_.data(), timeText_.size());
  if (!entry.IsFolder() || linkLine) {
    head.PutThousands(entry.bytes, thousands_);
    head.Put('|');
  }
  out.append(head.Data(), head.Size());
  out += entry.name;
  out += kLineBreak;
}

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
