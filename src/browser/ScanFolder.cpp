#include "browser/ScanFolder.h"

#include <cerrno>
#include <cstring>

#include "browser/ScanLine.h"
#include "platform/Fs.h"
#include "platform/Locale.h"

// A folder of a hundred thousand files is listed about as fast as the file system hands out its
// entries: one enumeration, one stat per entry (inside DirReader), and the text of each line
// made in a small buffer and appended in one piece.
namespace zelvo {
namespace {

// The attribute bit of a volume-label entry (Win32 layout); such an entry makes no line.
constexpr uint32_t kAttrVolumeLabel = 0x8;

// The part of a line before its name: the mark, the time field and, for a file, the size and
// "|". Large enough for the longest time field, a 20-digit size with six separators of up to 8
// bytes each, and the rest.
class LineHead {
 public:
  void Clear() { len_ = 0; }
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

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

fs::LocalTime CivilFromMinutes(int64_t minutes) {
  const int64_t days = FloorDiv(minutes, 1440);
  const int64_t inDay = minutes - days * 1440;
  const int64_t z = days + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  fs::LocalTime lt;
  lt.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  lt.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  lt.year = static_cast<int>(yoe + era * 400 + (lt.month <= 2 ? 1 : 0));
  lt.hour = static_cast<int>(inDay / 60);
  lt.minute = static_cast<int>(inDay % 60);
  return lt;
}

int64_t MinutesOf(const fs::LocalTime& lt) {
  return DaysFromCivil(lt.year, lt.month, lt.day) * 1440 + lt.hour * 60 + lt.minute;
}

// Local times with one question to the platform per hour of UTC instead of one per entry: the
// zone's offset from UTC is asked for at both ends of the hour a time falls in, and where it is
// the same whole number of minutes at both ends, every time of that hour is UTC plus that
// offset. An hour in which the offset changes, or an offset with seconds in it (the local mean
// times of old), leaves each time of that hour to the platform, as does a time the platform
// cannot convert.
class LocalClock {
 public:
  fs::LocalTime Convert(fs::FileTime t) {
    const int64_t hour = FloorDiv(t, 3600) * 3600;
    if (!known_ || hour != hour_) {
      hour_ = hour;
      known_ = true;
      even_ = EvenOffset(hour, offset_);
    }
    if (!even_) return fs::ToLocalTime(t);
    return CivilFromMinutes(FloorDiv(t, 60) + offset_);
  }

 private:
  // The offset in minutes at time `at`, if the platform converted it.
  static bool OffsetAt(int64_t at, int64_t& offset) {
    const fs::LocalTime lt = fs::ToLocalTime(at);
    if (lt.month < 1 || lt.month > 12 || lt.day < 1) return false;
    offset = MinutesOf(lt) - FloorDiv(at, 60);
    return true;
  }

  // True when the whole hour from `hour` on has one offset of whole minutes. An offset with
  // seconds shows as a different minute count one minute into the hour.
  static bool EvenOffset(int64_t hour, int64_t& offset) {
    int64_t a, b, c, d;
    if (!OffsetAt(hour, a) || !OffsetAt(hour + 59, b) || !OffsetAt(hour + 3540, c) ||
        !OffsetAt(hour + 3599, d))
      return false;
    offset = a;
    return a == b && a == c && a == d;
  }

  bool known_ = false;
  bool even_ = false;
  int64_t hour_ = 0;
  int64_t offset_ = 0;
};

// The 16-character time field of a scan line: FormatScanTime's text, made without a temporary
// string or printf (which cost more than all the rest of a line). Years that four digits do
// not cover go to FormatScanTime itself. Entries that share their second (a copied or unpacked
// batch) share one text.
class TimeField {
 public:
  TimeField() : separator_(locale::TimeSeparator()) {}

  void PutInto(LineHead& head, fs::FileTime t) {
    if (!valid_ || t != last_) {
      Format(t);
      last_ = t;
      valid_ = true;
    }
    head.Put(text_.data(), text_.size());
  }

 private:
  void Format(fs::FileTime t) {
    const fs::LocalTime lt = clock_.Convert(t);
    if (lt.year < 0 || lt.year > 9999) {
      text_ = FormatScanTime(t);  // at most 23 characters, for any int year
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
    f.Put(separator_);
    f.PutTwoDigits(lt.minute);
    text_.assign(f.Data(), f.Size());
  }

  LocalClock clock_;
  char separator_;
  bool valid_ = false;
  fs::FileTime last_ = 0;
  std::string text_;
};

}  // namespace

std::string ScanFolder(const std::string& folder) {
  fs::DirReader reader(folder);
  if (!reader.IsOpen()) return {};

  std::string thousands = locale::ThousandsSeparator();
  if (thousands.size() > 8) thousands = ",";  // no locale has one this long; LineHead relies on it
  TimeField time;
  LineHead head;
  // Folder lines go straight into the result; file lines wait in their own buffer until the
  // enumeration is over, so that one pass gives all folders before all files.
  std::string folders;
  std::string files;
  files.reserve(64 * 1024);

  fs::EntryInfo info;
  while (reader.Next()) {
    if (!reader.Stat(info, /*followLinks=*/true)) {
      // An entry removed since the folder was read is simply no longer there.
      if (fs::LastError() == ENOENT) continue;
      break;
    }
    if (info.attributes & kAttrVolumeLabel) continue;
    const std::string& name = reader.Name();
    head.Clear();
    if (info.IsDirectory()) {
      head.Put(kFolderMark);
      time.PutInto(head, info.mtime);
      folders.append(head.Data(), head.Size());
      folders += name;
      folders += kLineBreak;
    } else {
      head.Put(kFileMark);
      time.PutInto(head, info.mtime);
      head.PutThousands(info.size, thousands);
      head.Put('|');
      files.append(head.Data(), head.Size());
      files += name;
      files += kLineBreak;
    }
  }

  if (folders.empty()) return files;
  folders += files;
  return folders;
}

}  // namespace zelvo
