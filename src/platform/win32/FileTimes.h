#pragma once

// File times and entry details in the platform layer's terms. Windows only.
#include <windows.h>

#include <cstdint>

#include "platform/Fs.h"

namespace zelvo::win {

inline constexpr int64_t kEpochDifference = 11644473600LL;  // seconds from 1601-01-01 to 1970-01-01
inline constexpr int64_t kTicksPerSecond = 10000000LL;

inline fs::FileTime FromFileTime(const FILETIME& ft) {
  const uint64_t ticks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<int64_t>(ticks / kTicksPerSecond) - kEpochDifference;
}

// An entry's details (a folder has size 0).
inline fs::EntryInfo InfoOf(DWORD attributes, uint64_t size, const FILETIME& written) {
  fs::EntryInfo out;
  out.attributes = attributes;
  out.size = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : size;
  out.mtime = FromFileTime(written);
  return out;
}

}  // namespace zelvo::win
