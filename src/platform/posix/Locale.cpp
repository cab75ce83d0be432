#include "platform/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace zelvo::locale {

std::string ThousandsSeparator() {
  const struct lconv* lc = localeconv();
  if (lc && lc->thousands_sep && *lc->thousands_sep) return lc->thousands_sep;
  return ",";
}

char TimeSeparator() {
  // The character that follows the hours in the locale's time format, "%H:%M:%S" and the like.
  const char* format = nl_langinfo(T_FMT);
  if (format) {
    for (const char* p = format; *p; ++p) {
      if (*p == '%' && p[1] && (p[1] == 'H' || p[1] == 'I' || p[1] == 'k' || p[1] == 'l')) {
        const unsigned char sep = static_cast<unsigned char>(p[2]);
        if (sep != 0 && sep != '%' && sep < 0x80 && sep != ' ') return static_cast<char>(sep);
        break;
      }
    }
  }
  return ':';
}

}  // namespace zelvo::locale
