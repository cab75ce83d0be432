#pragma once

#include <initializer_list>
#include <string>

namespace zelvo::test {

// A string of the given byte values, NULs included.
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

}  // namespace zelvo::test
