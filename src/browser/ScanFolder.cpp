#include "browser/ScanFolder.h"

#include <cerrno>

#include "browser/ScanLine.h"
#include "platform/Fs.h"
#include "platform/Locale.h"

namespace zelvo {
namespace {

// The attribute bit of a volume-label entry (Win32 layout); such an entry makes no line.
constexpr uint32_t kAttrVolumeLabel = 0x8;

// Appends a size with the thousands separator, without going through a temporary string.
void AppendThousands(std::string& out, uint64_t n, const std::string& sep) {
  char digits[20];
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  for (int i = len - 1; i >= 0; --i) {
    out.push_back(digits[i]);
    if (i > 0 && i % 3 == 0) out += sep;
  }
}

// Formats times with one look-up per distinct second: the entries of a folder often share their
// time (a copied or unpacked batch), and the conversion to local time is the costly part.
class TimeCache {
 public:
  const std::string& Format(fs::FileTime t) {
    if (!valid_ || t != last_) {
      text_ = FormatScanTime(t);
      last_ = t;
      valid_ = true;
    }
    return text_;
  }

 private:
  bool valid_ = false;
  fs::FileTime last_ = 0;
  std::string text_;
};

}  // namespace

std::string ScanFolder(const std::string& folder) {
  fs::DirReader reader(folder);
  if (!reader.IsOpen()) return {};

  const std::string thousands = locale::ThousandsSeparator();
  TimeCache times;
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
    if (info.IsDirectory()) {
      folders.push_back(kFolderMark);
      folders += times.Format(info.mtime);
      folders += name;
      folders += kLineBreak;
    } else {
      files.push_back(kFileMark);
      files += times.Format(info.mtime);
      AppendThousands(files, info.size, thousands);
      files.push_back('|');
      files += name;
      files += kLineBreak;
    }
  }

  if (folders.empty()) return files;
  folders += files;
  return folders;
}

}  // namespace zelvo
