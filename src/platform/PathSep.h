#pragma once

namespace zelvo {

// The separator between the parts of a path on this platform. The marks "*" and "\" that start
// a scan line are data, not separators, and stay as they are everywhere.
#ifdef _WIN32
inline constexpr char kPathSep = '\\';
#else
inline constexpr char kPathSep = '/';
#endif

}  // namespace zelvo
