#pragma once

#include <string>
#include <vector>

namespace zelvo {

// The text after the last separator of `path` (the whole path when it holds none).
std::string NamePart(const std::string& path);
// The text up to and including the last separator of `path` ("" when it holds none).
std::string FolderPart(const std::string& path);

// The name tried for the `number`-th copy of `base` in the same folder: `base` itself for 0,
// otherwise the folder part, "复件(" + number + ")" and the name part.
std::string NumberedName(const std::string& base, unsigned number);

// The entries of the copy list: one per line, a line ending at CR LF, a lone CR or a lone LF; a
// line break at the very end starts no further line.
std::vector<std::string> SplitCopyList(const std::string& text);

}  // namespace zelvo
