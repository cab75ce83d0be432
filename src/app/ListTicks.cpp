/*
 * Picks the row numbers that an action on a check-box list works on, taken from the model's ticks
 * or, failing those, from the view's selection. It also flips the ticks of the selected rows with
 * a single SetChecked call.
 */
#include "app/ListTicks.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "app/RowModel.h"

namespace zelvo {
namespace {

// Checks each model row against the view's selection model and returns them in row order. With no
// selection model set, the result is empty.
std::vector<int> SelectedRowNumbers(const QTableView& view, const RowModel& rows) {
  std::vector<int> selected;
  const QItemSelectionModel* selection = view.selectionModel();
  if (!selection) return selected;
  for (int i = 0; i < rows.rowCount(); ++i)
    if (selection->isRowSelected(i, QModelIndex())) selected.push_back(i);
  return selected;
}

}  // namespace

std::vector<int> ChosenRows(const QTableView& view, const RowModel& rows) {
  std::vector<int> ticked;
  for (int i = 0; i < rows.rowCount(); ++i)
    if (rows.At(i).checked) ticked.push_back(i);
  return ticked.empty() ? SelectedRowNumbers(view, rows) : ticked;
}

void ToggleSelectedTicks(const QTableView& view, RowModel& rows) {
  const std::vector<int> selected = SelectedRowNumbers(view, rows);
  // Example: rows 2 and 5 are selected and both are ticked, so both get unticked. If either is
  // unticked, both get ticked. An empty selection starts false, and SetChecked ignores an empty
  // list.
  bool allTicked = !selected.empty();
  for (const int row : selected) allTicked = allTicked && rows.At(row).checked;
  rows.SetChecked(selected, !allTicked);
}

}  // namespace zelvo
