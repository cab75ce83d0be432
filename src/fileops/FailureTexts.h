#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The lines that say which step of a paste or delete failed and why, with the system's reason:
// zelvo-cli writes each on standard error, the window gathers those of one button press into one
// error box.
namespace zelvo {

// "copying '<source>' into '<target>' failed: <reason>"
std::string CopyFailureText(const std::string& source, const std::string& target, const std::string& reason);
// "deleting '<path>' failed: <reason>"
std::string DeleteFailureText(const std::string& path, const std::string& reason);

// The first `shown` lines, one a line, then "and N more" for the others.
std::string FailureSummary(const std::vector<std::string>& lines, std::size_t shown = 5);

}  // namespace zelvo
