/*
 * Groups found files by their lower-cased extension, counting files and bytes per group and each
 * group's share of all bytes. It then orders the groups by total bytes, largest first. Because the
 * grouping map is ordered and the sort is stable, equal totals stay in ascending extension order.
 */
#include "finder/ExtensionSummary.h"

#include <algorithm>
#include <map>

#include "finder/StrFuncs.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

std::string ExtensionOf(const std::string& path) {
  const std::string name = TextAfterLast(path, kPathSep);
  const std::size_t dot = name.rfind('.');
  // A dot at position 0 means a name such as ".bashrc" has no extension, while "a." yields ".".
  if (dot == std::string::npos || dot == 0) return {};
  std::string ext = name.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

}  // namespace

std::vector<ExtensionTotal> SummariseByExtension(const std::vector<EntryRecord>& found) {
  std::map<std::string, ExtensionTotal> byExtension;
  uint64_t all = 0;
  for (const EntryRecord& f : found) {
    ExtensionTotal& t = byExtension[ExtensionOf(f.name)];
    ++t.count;
    t.bytes += f.bytes;
    all += f.bytes;
  }
  std::vector<ExtensionTotal> totals;
  totals.reserve(byExtension.size());
  for (auto& [extension, t] : byExtension) {
    t.extension = extension;
    // For example, 300 of 1,200 bytes gives 0.25. A zero total gives every group 0 rather than
    // dividing by zero.
    t.share = all ? static_cast<double>(t.bytes) / static_cast<double>(all) : 0;
    totals.push_back(t);
  }
  std::stable_sort(totals.begin(), totals.end(),
                   [](const ExtensionTotal& a, const ExtensionTotal& b) { return a.bytes > b.bytes; });
  return totals;
}

std::string ExtensionLabel(const std::string& extension) {
  return extension.empty() ? "(none)" : extension;
}

}  // namespace zelvo
