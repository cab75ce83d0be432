#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace zelvo {

struct EntryRecord;

// One row of the window's three lists: the caption (first column), the sub-item texts (the
// other columns), the icon index that also tells the row's kind, the check state, and the name
// the row was listed under (copy, delete and open act on that name, never on a shown text).
struct Row {
  Row() = default;
  Row(QString caption_, QStringList subItems_, int imageIndex_, bool checked_, QString listedName_)
      : caption(std::move(caption_)),
        subItems(std::move(subItems_)),
        imageIndex(imageIndex_),
        checked(checked_),
        listedName(std::move(listedName_)) {}

  QString caption;
  QStringList subItems;
  int imageIndex = -1;
  bool checked = false;
  QString listedName;
  // The core's record the row was made from, where its list keeps one (the large-file list: the
  // exact size in bytes, the time to the second, the full path); null otherwise.
  std::shared_ptr<const EntryRecord> record;
  bool link = false;  // the entry is a link: its icon carries the link mark

  // The name the row was listed under, which the actions go by: its caption where the filler
  // kept none.
  const QString& ListedName() const { return listedName.isEmpty() ? caption : listedName; }
};

// How a column's texts compare when the list is sorted by it.
enum class ColumnKind {
  Text,    // as words, ignoring case
  Number,  // a size, possibly with thousands separators; a blank sorts before every number
  Time,    // a "YYYY-MM-DD HH:MM" time; a blank sorts before every time
};

// The rows of a report-style list. A listing replaces all rows with one reset. The rows are kept
// in the order the list shows them: sorting reorders them here, so that a view row is a model
// row, and a later Reset() or Append() keeps the chosen sort.
class RowModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  RowModel(QStringList headers, bool checkable, QObject* parent = nullptr);

  // How each column compares (Text for columns not named).
  void SetColumnKinds(std::vector<ColumnKind> kinds) { kinds_ = std::move(kinds); }
  // Drive and folder rows (image index 0..4) stay before file rows whichever column is sorted.
  void SetFoldersFirst(bool foldersFirst) { foldersFirst_ = foldersFirst; }
  // The first column may be edited in place (the file pane's rename): an edit is not taken into
  // the row but handed on as NameEdited, whose receiver renames the entry and updates the row.
  void SetNamesEditable(bool editable) { namesEditable_ = editable; }

 signals:
  void NameEdited(int row, const QString& name);

 public:
  // Replaces every row at once.
  void Reset(std::vector<Row> rows);
  void Clear() { Reset({}); }
  // Adds rows at the end, or at their places in the chosen sort.
  void Append(std::vector<Row> rows);

  // The column the rows are sorted by (-1: the order they were listed in) and its direction.
  int SortColumn() const { return sortColumn_; }
  Qt::SortOrder SortOrder() const { return sortOrder_; }
  // Sorts the rows; selections and current rows of the views follow their rows. Column -1 keeps
  // the listed order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  const std::vector<Row>& Rows() const { return rows_; }
  const Row& At(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
  Row& At(int row) { return rows_.at(static_cast<std::size_t>(row)); }
  // Tells the views that row `row` changed after At(row) was edited.
  void RowChanged(int row);
  // Ticks or unticks the rows `rows` (row numbers), or every row; one change for the views.
  void SetChecked(const std::vector<int>& rows, bool checked);
  void SetAllChecked(bool checked);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // Reorders rows_ by the chosen sort (stable: rows that compare equal keep their order).
  void SortRows(std::vector<Row>& rows) const;
  // The places in `rows` of the rows in sorted order.
  std::vector<std::size_t> SortedOrder(const std::vector<Row>& rows) const;

  QStringList headers_;
  bool checkable_;
  std::vector<Row> rows_;
  std::vector<ColumnKind> kinds_;
  bool foldersFirst_ = false;
  bool namesEditable_ = false;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace zelvo
