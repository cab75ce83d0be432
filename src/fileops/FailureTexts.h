#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zelvo {

// The failure lines of one paste or delete (each naming a path and the system's reason) as the
// text of one error box: the first `shown` lines, one a line, then "……另有 N 项" for the others.
std::string FailureSummary(const std::vector<std::string>& lines, std::size_t shown = 5);

}  // namespace zelvo
