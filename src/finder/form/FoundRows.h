#pragma once

#include <vector>

#include "app/RowModel.h"
#include "common/EntryRecord.h"

// The rows of the large-file list and the found files they stand for.
namespace zelvo {

// The row of the large-file list for a found file (its full path in `name`): the texts of its
// found-file line, and the record itself.
Row FoundFileRow(EntryRecord found);

// The found file a row of the large-file list stands for: its full path (`name`), its exact size
// in bytes and its time to the second. Null for a row that was not made from a found file.
const EntryRecord* FoundRecordOf(const Row& row);

// The found files of every row of `rows` that stands for one, in the list's order.
std::vector<EntryRecord> FoundRecords(const RowModel& rows);

}  // namespace zelvo
