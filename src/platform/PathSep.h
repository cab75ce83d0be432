#pragma once

namespace zelvo {

// The separator between the parts of a path on this platform. The marks "*" and "\" that start
// a scan line are data, not separators, and stay as they are everywhere.
#ifdef _WIN32
inline constexpr char kPathSep = '\\';
#else
inline constexpr char kPathSep = '/';
#endif

// True for a character that separates the parts of a path here ('/' also counts on Windows).
inline constexpr bool IsPathSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

}  // namespace zelvo
