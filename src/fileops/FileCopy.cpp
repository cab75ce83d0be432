#include "fileops/FileCopy.h"

#include "fileops/PathParts.h"
#include "platform/Fs.h"

namespace zelvo {

FileCopyResult CopyFileToFreeName(const std::string& source, const std::string& base) {
  FileCopyResult result;
  // Only plain files: opening a pipe or a device would block or never end.
  if (!fs::IsRegularFile(source)) return result;
  fs::File in;
  if (!in.OpenRead(source)) return result;
  fs::File out;
  for (unsigned number = 0;; ++number) {
    const std::string candidate = NumberedName(base, number);
    if (out.Create(candidate, /*exclusive=*/true)) {
      result.target = candidate;
      break;
    }
    // Only a file makes the name taken; a folder (or an error) ends the copy.
    if (!fs::IsFile(candidate) || number == ~0u) return result;
  }
  bool ok = out.CopyFrom(in);
  ok = out.Close() && ok;
  if (!ok) {
    fs::DeleteFile(result.target);
    return result;
  }
  result.copied = true;
  return result;
}

}  // namespace zelvo
