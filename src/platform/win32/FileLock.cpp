/*
 * On this platform no file is ever reported as locked by another.
 */
#include "platform/FileLock.h"

namespace zelvo {

bool FileLockedByOther(const std::string&) {
  return false;
}

}  // namespace zelvo
