/*
 * Keeps a list's rows as a Qt table model, stored in the order shown. Reset and Append replace or
 * extend rows_ and re-apply the remembered sort. sort() reorders rows_ and carries the views'
 * persistent indexes to the rows' new places. SortedOrder builds one key per row and stable-sorts
 * row positions. It puts folder rows first when asked, then compares the sort column either as
 * collated text or as its digits read as one number. Ticks arrive through setData or SetChecked.
 * In-place name edits are not stored but passed on as NameEdited.
 */
#include "app/RowModel.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <utility>

#include "app/Icons.h"

namespace zelvo {
namespace {

// Drive and folder rows of the file pane.
constexpr int kLastFolderImage = 4;

// Column 0 is the caption and column n is sub-item n-1. A column beyond the row's sub-items gives
// a shared empty text, so a short row sorts as blank.
const QString& TextOf(const Row& row, int column) {
  static const QString none;
  if (column == 0) return row.caption;
  return column - 1 < row.subItems.size() ? row.subItems[column - 1] : none;
}

// The digits of a text as one number; -1 where it holds none (a blank size or time). Thousands
// separators of any locale and the time's separators are passed over, so "9" < "10,240" and
// "2023-12-31 23:59" < "2024-01-01 00:00".
long double NumberOf(const QString& text) {
  // Starting at -1 keeps a text with no digits below every real number, including 0.
  long double value = -1;
  for (const QChar c : text) {
    if (!c.isDigit()) continue;
    // Example: "10,240" builds 1, 10, 102, 1024, 10240. A decimal point is passed over too, so
    // "1.5" gives 15.
    value = (value < 0 ? 0 : value * 10) + c.digitValue();
  }
  return value;
}

}  // namespace

RowModel::RowModel(QStringList headers, bool checkable, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)), checkable_(checkable) {}

void RowModel::Reset(std::vector<Row> rows) {
  // Sorting inside the reset means the views only ever see the final order.
  beginResetModel();
  rows_ = std::move(rows);
  SortRows(rows_);
  endResetModel();
}

void RowModel::Append(std::vector<Row> rows) {
  // An empty batch would give an insert range whose last row is before its first, so it returns
  // early.
  if (rows.empty()) return;
  const int first = rowCount();
  // Example: with 3 rows, appending 2 announces rows 3 to 4.
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  endInsertRows();
  // The new rows are first announced at the end, then a full sort moves them to their places and
  // carries persistent indexes with them.
  if (sortColumn_ >= 0) sort(sortColumn_, sortOrder_);
}

void RowModel::SortRows(std::vector<Row>& rows) const {
  if (sortColumn_ < 0) return;
  const std::vector<std::size_t> order = SortedOrder(rows);
  std::vector<Row> sorted;
  sorted.reserve(rows.size());
  // order[k] is the old position of the k-th sorted row. Each row is moved exactly once into the
  // new vector.
  for (const std::size_t at : order) sorted.push_back(std::move(rows[at]));
  rows = std::move(sorted);
}

std::vector<std::size_t> RowModel::SortedOrder(const std::vector<Row>& rows) const {
  // A sort column with no kind set falls back to Text.
  const ColumnKind kind = sortColumn_ >= 0 && static_cast<std::size_t>(sortColumn_) < kinds_.size()
                              ? kinds_[sortColumn_]
                              : ColumnKind::Text;
  const bool descending = sortOrder_ == Qt::DescendingOrder;
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Numeric mode compares digit runs by value, so "file2" sorts before "file10".
  collator.setNumericMode(true);
  // The keys are made once per row, not once per comparison.
  struct Keyed {
    bool folder;
    long double number;
    std::size_t at;
  };
  std::vector<Keyed> keys(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    keys[i].folder = foldersFirst_ && rows[i].imageIndex >= 0 && rows[i].imageIndex <= kLastFolderImage;
    // The number key is only worked out for Number and Time columns; text columns are compared
    // directly in the comparator.
    keys[i].number =
        sortColumn_ >= 0 && kind != ColumnKind::Text ? NumberOf(TextOf(rows[i], sortColumn_)) : 0;
    keys[i].at = i;
  }
  std::stable_sort(keys.begin(), keys.end(), [&](const Keyed& a, const Keyed& b) {
    // With column -1 every pair compares equal, so the stable sort leaves the rows in their
    // present order.
    if (sortColumn_ < 0) return false;
    // Folder rows come first in both directions, because descending flips only the column
    // comparison.
    if (a.folder != b.folder) return a.folder;
    int c = 0;
    if (kind == ColumnKind::Text)
      c = collator.compare(TextOf(rows[a.at], sortColumn_), TextOf(rows[b.at], sortColumn_));
    else
      c = a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    // Equal rows fall through to the caption tie-break, which always runs ascending. When the sort
    // column is the caption itself, equal rows keep their order.
    if (c != 0) return descending ? c > 0 : c < 0;
    // Rows equal in that column (folders by size) stand by name.
    return sortColumn_ != 0 && collator.compare(rows[a.at].caption, rows[b.at].caption) < 0;
  });
  std::vector<std::size_t> order;
  order.reserve(keys.size());
  for (const Keyed& k : keys) order.push_back(k.at);
  return order;
}

void RowModel::sort(int column, Qt::SortOrder order) {
  // Column -1 passes this check and simply keeps the present order. Any column past the headers is
  // ignored.
  if (column >= columnCount()) return;
  sortColumn_ = column;
  sortOrder_ = order;
  // The hint is sent before any row moves, so views can record their state against the old rows.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Each row remembers where it stood, so that the views' persistent indexes can follow it.
  const QModelIndexList persistent = persistentIndexList();
  const std::vector<std::size_t> sortedOrder = SortedOrder(rows_);
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  // newRowOf maps an old row to its new row. Example: a sortedOrder of {2,0,1} gives
  // newRowOf[2]=0, newRowOf[0]=1 and newRowOf[1]=2.
  std::vector<int> newRowOf(rows_.size());
  for (std::size_t i = 0; i < sortedOrder.size(); ++i) {
    newRowOf[sortedOrder[i]] = static_cast<int>(i);
    sorted.push_back(std::move(rows_[sortedOrder[i]]));
  }
  rows_ = std::move(sorted);
  QModelIndexList moved;
  moved.reserve(persistent.size());
  // Each persistent index keeps its column and moves to its row's new number; invalid indexes stay
  // invalid.
  for (const QModelIndex& index : persistent)
    moved.append(index.isValid()
                     ? this->index(newRowOf[static_cast<std::size_t>(index.row())], index.column())
                     : QModelIndex());
  changePersistentIndexList(persistent, moved);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RowModel::RowChanged(int row) {
  // Covers every column, so icons, texts and the tick of that row all repaint.
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int RowModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant RowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  const int column = index.column();
  switch (role) {
    case Qt::EditRole:
      // The editor opens with the caption only, and the other columns give nothing to edit.
      if (column == 0) return row.caption;
      return {};
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      if (column == 0) return row.caption;
      if (column - 1 < row.subItems.size()) return row.subItems[column - 1];
      return {};
    case Qt::DecorationRole:
      if (column == 0)
        return row.link ? icons::LinkedListIcon(row.imageIndex) : icons::ListIcon(row.imageIndex);
      return {};
    case Qt::CheckStateRole:
      // The tick exists only in column 0 of a checkable list.
      if (column == 0 && checkable_) return row.checked ? Qt::Checked : Qt::Unchecked;
      return {};
    default:
      return {};
  }
}

bool RowModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // The name is not written into the row. Returning false tells the view nothing changed here, and
  // the receiver of NameEdited renames the entry and updates the row.
  if (index.isValid() && index.column() == 0 && role == Qt::EditRole && namesEditable_) {
    emit NameEdited(index.row(), value.toString());
    return false;
  }
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || !checkable_) return false;
  // Any value other than Qt::Checked, including PartiallyChecked, unticks the row.
  rows_[static_cast<std::size_t>(index.row())].checked = value.toInt() == Qt::Checked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

void RowModel::SetChecked(const std::vector<int>& rows, bool checked) {
  if (!checkable_ || rows.empty()) return;
  // first and last start outside the valid range, so the first valid row sets both. If every
  // number is out of range, last stays -1 and nothing is emitted.
  int first = rowCount();
  int last = -1;
  for (const int row : rows) {
    if (row < 0 || row >= rowCount()) continue;
    rows_[static_cast<std::size_t>(row)].checked = checked;
    first = std::min(first, row);
    last = std::max(last, row);
  }
  // One signal covers the span from the lowest to the highest row. Example: rows {7,2,5} give rows
  // 2 to 7, unchanged rows between them included.
  if (last >= 0) emit dataChanged(index(first, 0), index(last, 0), {Qt::CheckStateRole});
}

void RowModel::SetAllChecked(bool checked) {
  std::vector<int> all(rows_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  SetChecked(all, checked);
}

Qt::ItemFlags RowModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (checkable_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
  // Only the first column is editable, matching the EditRole data and the NameEdited path.
  if (namesEditable_ && index.column() == 0) f |= Qt::ItemIsEditable;
  return f;
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal sections have headers, so the vertical header shows nothing from this model.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size())
    return headers_[section];
  return {};
}

}  // namespace zelvo
