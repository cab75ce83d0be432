#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelvo::cli {

// A mistake in how the program was called: exit code 2, with the usage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The words after the sub-command, taken apart: options ("--name" or "--name VALUE") and the
// other words in order. "--" ends the options.
class Args {
 public:
  // `flags` take no value, `valued` take the next word. Anything else starting with "--" is a
  // usage error.
  Args(const std::vector<std::string>& words, const std::set<std::string>& flags,
       const std::set<std::string>& valued);

  bool Has(const std::string& option) const {
    return flags_.count(option) != 0 || values_.count(option) != 0;
  }
  // The value of an option given once (the last one where it was given more often).
  std::optional<std::string> Value(const std::string& option) const;
  // Every value of an option that may be given more than once, in the order given.
  std::vector<std::string> Values(const std::string& option) const;
  const std::vector<std::string>& Positional() const { return positional_; }

 private:
  std::set<std::string> flags_;
  std::map<std::string, std::string> values_;
  std::map<std::string, std::vector<std::string>> allValues_;
  std::vector<std::string> positional_;
};

}  // namespace zelvo::cli
