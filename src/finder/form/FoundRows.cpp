/*
 * Turns found-file records into rows of the large-file list and back. FoundFileRow formats the
 * record's found-file line and splits it for the size, time and rest columns. It keeps the full
 * path as the listed name and stores the record in the row as a shared pointer. FoundRecordOf and
 * FoundRecords read that record back.
 */
#include "finder/form/FoundRows.h"

#include <memory>
#include <string>

#include "app/QtGlue.h"
#include "browser/FileTypeIcons.h"
#include "browser/ScanLine.h"
#include "finder/FindMaxFiles.h"
#include "finder/StrFuncs.h"
#include "platform/PathSep.h"

namespace zelvo {

Row FoundFileRow(EntryRecord found) {
  // The texts are cut from the found-file line, so that the list shows what the line says.
  const std::string line = FoundFileLine(found);
  const ScanLine parts = SplitScanLine(line);
  const std::string rest(parts.rest);
  Row row;
  const std::string name = TextAfterLast(found.name, kPathSep);
  row.caption = ToQ(name);
  row.subItems = {ToQ(SizeField(parts.rest)), ToQ(parts.time), ToQ(rest)};
  row.imageIndex = PCfilepic(LowerExtension(name));
  row.listedName = ToQ(found.name);
  row.record = std::make_shared<const EntryRecord>(std::move(found));
  return row;
}

const EntryRecord* FoundRecordOf(const Row& row) {
  return row.record.get();
}

std::vector<EntryRecord> FoundRecords(const RowModel& rows) {
  std::vector<EntryRecord> out;
  out.reserve(rows.Rows().size());
  for (const Row& row : rows.Rows())
    if (row.record) out.push_back(*row.record);
  return out;
}

}  // namespace zelvo
