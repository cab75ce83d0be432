/*
 * Sorts command words in one pass into positional words, flags and valued options, throwing
 * UsageError for an unknown "--" word or a valued option with no word after it.
 */
#include "cli/Args.h"

namespace zelvo::cli {

Args::Args(const std::vector<std::string>& words, const std::set<std::string>& flags,
           const std::set<std::string>& valued) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // Words not starting with "--", such as "-v" or "-", are positional, as is every word after
    // "--".
    if (optionsEnded || w.size() < 2 || w.compare(0, 2, "--") != 0) {
      positional_.push_back(w);
      continue;
    }
    if (w == "--") {
      optionsEnded = true;
      continue;
    }
    if (flags.count(w)) {
      flags_.insert(w);
    } else if (valued.count(w)) {
      if (i + 1 >= words.size()) throw UsageError(w + " needs a value");
      // The next word is the value even if it starts with "--"; "--out a --out b" gives Value "b"
      // and Values {"a", "b"}.
      values_[w] = words[++i];
      allValues_[w].push_back(words[i]);
    } else {
      throw UsageError("unknown option " + w);
    }
  }
}

std::optional<std::string> Args::Value(const std::string& option) const {
  auto it = values_.find(option);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> Args::Values(const std::string& option) const {
  auto it = allValues_.find(option);
  return it == allValues_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace zelvo::cli
