#include "common/WalkFailure.h"

#include "platform/Fs.h"

namespace zelvo {

std::string ActionFailure(const std::string& action, const std::string& path, int error) {
  return action + " '" + path + "' failed: " + fs::ErrorText(error);
}

std::string CopyFailure(const std::string& source, const std::string& folder, int error) {
  return "copying '" + source + "' into '" + folder + "' failed: " + fs::ErrorText(error);
}

std::string RefusalFailure(const std::string& action, const std::string& path, const std::string& reason) {
  return action + " '" + path + "' refused: " + reason;
}

std::string OtherFileSystem(const std::string& path) {
  return "'" + path + "' is on another file system: left as it is";
}

}  // namespace zelvo
