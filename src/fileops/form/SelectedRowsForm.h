#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cache/FolderTally.h"

class QTableView;

namespace zelvo {

class RowModel;

// What copy and delete make of a list row: its icon index tells the kind.
inline constexpr int kFolderRowIcon = 4;
inline bool IsFolderRow(int imageIndex) {
  return imageIndex == kFolderRowIcon;
}
inline bool IsFileRow(int imageIndex) {
  return imageIndex >= 5 && imageIndex <= 27;
}

struct SelectedRow {
  int imageIndex = -1;
  std::string name;  // the name the row was listed under, UTF-8
};

// A selected row that names an entry of the listed folder, as a delete or move to the trash
// takes it, with what the question says of it.
struct DoomedEntry {
  std::string name;  // as listed
  std::string path;  // the listed folder and the name
  bool isFile = false;
  bool isLink = false;               // a folder row that is a link: only the link goes
  std::optional<FolderTally> tally;  // a folder's content, once counted
};

// The selected rows of `view`, in list order. A row whose name could leave the listed folder
// (empty, ".", "..", or holding a separator) is given as a row of no kind (image index -1).
std::vector<SelectedRow> SelectedRows(const QTableView& view, const RowModel& rows);

}  // namespace zelvo
