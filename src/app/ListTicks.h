#pragma once

#include <vector>

class QTableView;

namespace zelvo {

class RowModel;

// The rows an action on a list with check boxes takes: the ticked rows, or with none ticked the
// selected rows; row numbers in list order.
std::vector<int> ChosenRows(const QTableView& view, const RowModel& rows);

// Space on such a list: ticks the selected rows, or unticks them when every one is ticked.
void ToggleSelectedTicks(const QTableView& view, RowModel& rows);

}  // namespace zelvo
