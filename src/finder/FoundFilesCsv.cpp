/*
 * Builds the CSV text of the found files: a header line, then for each record the name after the
 * last path separator, the size in bytes, the local time to the second and the full path. Field
 * quotes only the fields that need it. For the spreadsheet reader the text starts with a
 * byte-order mark and formula-like names get a leading quote mark.
 */
#include "finder/FoundFilesCsv.h"

#include <cstdio>

#include "finder/StrFuncs.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

std::string Field(const std::string& text) {
  // Only a field holding a comma, quote, CR or LF is quoted, with each quote doubled: say "hi"
  // becomes "say ""hi""".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

bool LooksLikeAFormula(const std::string& text) {
  return !text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos;
}

std::string SecondsText(fs::FileTime t) {
  const fs::LocalTime lt = fs::ToLocalTime(t);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", lt.year, lt.month, lt.day, lt.hour,
                lt.minute, lt.second);
  return text;
}

}  // namespace

std::string FoundFilesCsv(const std::vector<EntryRecord>& found, CsvReader reader) {
  std::string csv = reader == CsvReader::Spreadsheet ? "\xEF\xBB\xBF" : "";
  csv += "name,size,time,path\r\n";
  for (const EntryRecord& f : found) {
    std::string name = TextAfterLast(f.name, kPathSep);
    if (reader == CsvReader::Spreadsheet && LooksLikeAFormula(name)) name.insert(0, 1, '\'');
    csv += Field(name) + "," + std::to_string(f.bytes) + "," + SecondsText(f.mtime) + "," + Field(f.name) +
           "\r\n";
  }
  return csv;
}

}  // namespace zelvo
