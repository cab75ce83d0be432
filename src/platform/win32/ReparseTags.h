#pragma once

#include <windows.h>

namespace zelvo::win {

// A reparse tag with this bit stands for another named place: a symbolic link, a junction.
inline constexpr DWORD kNameSurrogateTag = 0x20000000;

// The attributes the program works with. Only a reparse point that stands for another place is a
// link (kept with FILE_ATTRIBUTE_REPARSE_POINT, never followed); other reparse points, such as
// cloud-file placeholders and deduplicated or compressed files, are ordinary files and folders.
// A tag of 0 means the system did not say what the point is: it stays a link, never followed.
inline DWORD ClassifiedAttributes(DWORD attributes, DWORD tag) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && tag != 0 && !(tag & kNameSurrogateTag))
    attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT);
  return attributes;
}

}  // namespace zelvo::win
