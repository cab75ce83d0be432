#pragma once

#include <string>

// The user's regional settings that the lists show numbers and times with.
namespace zelvo::locale {

// The separator between groups of three digits ("," where the locale defines none).
std::string ThousandsSeparator();

// The separator between hours and minutes: one byte, since readers take a scan line apart at
// fixed positions. ":" where the locale defines none or one of several bytes.
char TimeSeparator();

}  // namespace zelvo::locale
