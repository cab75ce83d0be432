#include "fileops/form/SelectedRowsForm.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "app/RowModel.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

bool StaysInFolder(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find(kPathSep) != std::string::npos || name.find('/') != std::string::npos) return false;
  return true;
}

}  // namespace

std::vector<SelectedRow> SelectedRows(const QTableView& view, const RowModel& rows) {
  std::vector<SelectedRow> selected;
  const QItemSelectionModel* selection = view.selectionModel();
  if (!selection) return selected;
  const int count = rows.rowCount();
  for (int i = 0; i < count; ++i) {
    if (!selection->isRowSelected(i, QModelIndex())) continue;
    const Row& row = rows.At(i);
    // Copy and delete act on the name the row was listed under, not on a shown caption.
    SelectedRow out;
    out.name = row.ListedName().toStdString();
    out.imageIndex = StaysInFolder(out.name) ? row.imageIndex : -1;
    selected.push_back(std::move(out));
  }
  return selected;
}

}  // namespace zelvo
