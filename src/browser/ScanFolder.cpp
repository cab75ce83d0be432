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

// The 16-character time field of a scan line: FormatScanTime's text, made without a temporary
// string or printf (which cost more than all the rest of a line). Years that four digits do
// not cover go to FormatScanTime itself. Entries that share their second (a copied or unpacked
// batch) share one conversion to local time.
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
    const fs::LocalTime lt = fs::ToLocalTime(t);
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

  char separator_;
  bool valid_ = false;
  fs::FileTime last_ = 0;
  std::string text_;
};

}  // namespace

std::string ScanFolder(const std::string& folder, int* readError) {
  fs::DirReader reader(folder);
  if (!reader.IsOpen()) {
    if (readError) *readError = reader.ErrorCode();
    return {};
  }
  int statError = 0;  // an entry that could not be examined (other than a vanished one)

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
      statError = fs::LastError();
      break;
    }
    if (info.attributes & kAttrVolumeLabel) continue;
    const std::string& name = reader.Name();
    // A name holding a line break (possible outside Windows) cannot be carried by a line: it
    // would end its line early and its tail would read as a line of its own, a row for an entry
    // that is not there. Such an entry is left out.
    if (name.find(kLineBreak) != std::string::npos) continue;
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

  if (readError) *readError = statError != 0 ? statError : reader.ErrorCode();
  if (folders.empty()) return files;
  folders += files;
  return folders;
}

}  // namespace zelvo
