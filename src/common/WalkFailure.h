#pragma once

#include <string>

// The texts that name what went wrong in a walk, with the path and the system's reason, for
// zelvo-cli's standard error and the window's error display.
namespace zelvo {

// "<action> '<path>' failed: <system's text for error>".
std::string ActionFailure(const std::string& action, const std::string& path, int error);
// "copying '<source>' into '<folder>' failed: <system's text for error>".
std::string CopyFailure(const std::string& source, const std::string& folder, int error);
// "<action> '<path>' refused: <reason>".
std::string RefusalFailure(const std::string& action, const std::string& path, const std::string& reason);
// "'<path>' is on another file system: left as it is".
std::string OtherFileSystem(const std::string& path);

}  // namespace zelvo
