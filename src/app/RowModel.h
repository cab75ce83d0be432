#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

namespace zelvo {

// One row of the window's three lists: the caption (first column), the sub-item texts (the
// other columns), the icon index that also tells the row's kind, the check state, and the name
// the row was listed under (copy, delete and open act on that name, never on a shown text).
struct Row {
  QString caption;
  QStringList subItems;
  int imageIndex = -1;
  bool checked = false;
  QString listedName;
};

// The rows of a report-style list. A listing replaces all rows with one reset.
class RowModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  RowModel(QStringList headers, bool checkable, QObject* parent = nullptr);

  // Replaces every row at once.
  void Reset(std::vector<Row> rows);
  void Clear() { Reset({}); }

  const std::vector<Row>& Rows() const { return rows_; }
  const Row& At(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
  Row& At(int row) { return rows_.at(static_cast<std::size_t>(row)); }
  // Tells the views that row `row` changed after At(row) was edited.
  void RowChanged(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList headers_;
  bool checkable_;
  std::vector<Row> rows_;
};

}  // namespace zelvo
