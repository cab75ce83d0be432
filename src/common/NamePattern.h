#pragma once

#include <string>
#include <string_view>
#include <vector>

// Name patterns that leave entries out of a walk: "*" stands for any run of characters (none
// included), "?" for any one character, every other character for itself. A pattern is matched
// against a whole file or folder name, never a path. Windows compares without regard to case
// (ASCII letters, as the file system's own names compare for them); elsewhere case counts.
namespace zelvo {

// True when `pattern` matches the whole of `name`. "?" takes one whole UTF-8 character. At worst
// the product of the two lengths, for any pattern: no backtracking blow-up on "*a*a*a*b".
bool NameMatches(std::string_view pattern, std::string_view name);

class NamePatterns {
 public:
  NamePatterns() = default;
  explicit NamePatterns(std::vector<std::string> patterns);
  // Patterns separated by ";" (blanks around each trimmed, empty ones dropped): "node_modules; *.tmp".
  static NamePatterns FromList(const std::string& list);

  bool Empty() const { return patterns_.empty(); }
  const std::vector<std::string>& Patterns() const { return patterns_; }
  // True when any of the patterns matches `name`.
  bool Matches(std::string_view name) const;

 private:
  std::vector<std::string> patterns_;
};

}  // namespace zelvo
