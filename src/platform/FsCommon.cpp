/*
 * Helpers shared by every platform: copying one file's content into another through a 1 MiB
 * buffer, and joining a folder with a name.
 */
#include "platform/Fs.h"

#include <memory>

namespace zelvo::fs {

bool File::CopyThroughBuffer(File& source) {
  static constexpr std::size_t kBuffer = 1 << 20;
  std::unique_ptr<char[]> buf(new char[kBuffer]);
  for (;;) {
    const long long r = source.Read(buf.get(), kBuffer);
    if (r < 0) return false;
    if (r == 0) return true;
    if (!WriteAll(buf.get(), static_cast<std::size_t>(r))) return false;
  }
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  std::string out = folder;
  // A separator is added only when missing, so on POSIX "a" and "a/" both join with "b" to "a/b".
  if (out.back() != kPathSep) out.push_back(kPathSep);
  out += name;
  return out;
}

}  // namespace zelvo::fs
