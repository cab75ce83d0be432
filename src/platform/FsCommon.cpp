#include "platform/Fs.h"

namespace zelvo::fs {

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  std::string out = folder;
  if (out.back() != kPathSep) out.push_back(kPathSep);
  out += name;
  return out;
}

}  // namespace zelvo::fs
