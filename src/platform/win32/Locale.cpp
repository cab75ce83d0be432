/*
 * Reads the user's locale separators, with fixed fallbacks.
 */
#include "platform/Locale.h"

#include <windows.h>

#include "platform/win32/WinText.h"

namespace zelvo::locale {
namespace {

std::wstring UserLocaleInfo(LCTYPE what) {
  wchar_t buf[16] = {};
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, buf, 16);
  // The count includes the terminator. 0 means failure (a value over 15 characters also fails),
  // and 1 means an empty value.
  if (n <= 1) return {};
  return std::wstring(buf, static_cast<std::size_t>(n - 1));
}

}  // namespace

std::string ThousandsSeparator() {
  const std::wstring sep = UserLocaleInfo(LOCALE_STHOUSAND);
  if (sep.empty()) return ",";
  return win::Narrow(sep);
}

char TimeSeparator() {
  const std::wstring sep = UserLocaleInfo(LOCALE_STIME);
  // Only one printable ASCII character is kept, such as '.'; anything else gives ':'.
  if (sep.size() == 1 && sep[0] > L' ' && sep[0] < 0x80) return static_cast<char>(sep[0]);
  return ':';
}

}  // namespace zelvo::locale
