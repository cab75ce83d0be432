#pragma once

#include <string>
#include <vector>

#include "common/EntryRecord.h"

namespace zelvo {

// Who reads the CSV of the found files.
enum class CsvReader {
  Program,      // zelvo-cli large --csv: every name exactly as it is
  Spreadsheet,  // the window's export: starts with the UTF-8 byte-order mark, so that spreadsheet
                // programs read Chinese names right; a name that a spreadsheet would take for a
                // formula (starting with =, +, -, @, a tab or a carriage return) gets a leading '
                // in the name column (the path column keeps it exactly)
};

// The found files (records of the large-file walk: full path, bytes, time) as CSV: the line
// "name,size,time,path", then one line per file with its name, its size in bytes, its local
// last-write time to the second ("YYYY-MM-DD hh:mm:ss") and its full path. Fields are quoted as
// RFC 4180 asks (a field holding a comma, a quote or a line break goes in quotes, its quotes
// doubled); every line ends in CR LF.
std::string FoundFilesCsv(const std::vector<EntryRecord>& found, CsvReader reader);

}  // namespace zelvo
