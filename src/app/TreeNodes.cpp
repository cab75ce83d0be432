/*
 * Each tree node keeps its normal and selected image indexes in item data, and its icon is swapped
 * between them as the selection moves. FollowSelection remembers the last selected node in a tree
 * property as a persistent index, so a node deleted since reads as gone. It then collapses the old
 * branch and expands the new node. KeepSelectionOnCurrent puts the highlight back on the current
 * node after any other selection change.
 */
#include "app/TreeNodes.h"

#include <QItemSelectionModel>

#include "app/Icons.h"

namespace zelvo::tree {
namespace {
// These custom roles sit above Qt::UserRole, so they never clash with Qt's display or icon roles;
// only column 0 uses them.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedRole = Qt::UserRole + 2;
// The tree's property that holds the node selected at the last FollowSelection().
constexpr char kLastSelected[] = "zelvoLastSelectedNode";

void SetImages(QTreeWidgetItem* node, int imageIndex, int selectedIndex) {
  node->setData(0, kImageRole, imageIndex);
  node->setData(0, kSelectedRole, selectedIndex);
  node->setIcon(0, icons::TreeIcon(imageIndex));
}

bool IsAncestorOf(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* node) {
  for (const QTreeWidgetItem* n = node; n; n = n->parent())
    if (n == ancestor) return true;
  return false;
}
}  // namespace

int ImageIndex(const QTreeWidgetItem* node) {
  // A null node reads as the placeholder. A node whose role was never set gives 0 from toInt(),
  // which is the computer image.
  return node ? node->data(0, kImageRole).toInt() : kPlaceholderImage;
}

int SelectedIndex(const QTreeWidgetItem* node) {
  return node ? node->data(0, kSelectedRole).toInt() : kPlaceholderImage;
}

QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int imageIndex, int selectedIndex) {
  auto* node = new QTreeWidgetItem(parent, QStringList{text});
  SetImages(node, imageIndex, selectedIndex);
  return node;
}

QTreeWidgetItem* MakeNode(const QString& text, int imageIndex, int selectedIndex) {
  auto* node = new QTreeWidgetItem(QStringList{text});
  SetImages(node, imageIndex, selectedIndex);
  return node;
}

void DeleteChildren(QTreeWidgetItem* node) {
  if (!node) return;
  const QList<QTreeWidgetItem*> children = node->takeChildren();
  qDeleteAll(children);
}

void UpdateNodeImages(QTreeWidget*, QTreeWidgetItem* previous, QTreeWidgetItem* current) {
  if (previous) previous->setIcon(0, icons::TreeIcon(ImageIndex(previous)));
  if (current) current->setIcon(0, icons::TreeIcon(SelectedIndex(current)));
}

void FollowSelection(QTreeWidget* tree) {
  QTreeWidgetItem* current = tree->currentItem();
  const QPersistentModelIndex last = tree->property(kLastSelected).value<QPersistentModelIndex>();
  QTreeWidgetItem* previous = last.isValid() ? tree->itemFromIndex(last) : nullptr;
  if (previous == current) return;
  tree->setProperty(kLastSelected, QVariant::fromValue(QPersistentModelIndex(tree->indexFromItem(current))));
  UpdateNodeImages(tree, previous, current);
  // Walks up from the old node and collapses each one until it reaches an ancestor of the new
  // node. Moving from C:\a\b to C:\c collapses b and a and stops at C:. With no new node, the
  // whole path up to the root collapses.
  for (QTreeWidgetItem* n = previous; n && !IsAncestorOf(n, current); n = n->parent()) n->setExpanded(false);
  if (current) current->setExpanded(true);
}

void KeepSelectionOnCurrent(QTreeWidget* tree) {
  // Queued: a click changes the selection first and the current node just after; the check runs
  // once both are done.
  QObject::connect(
      tree->selectionModel(), &QItemSelectionModel::selectionChanged, tree,
      [tree] {
        const QModelIndex current = tree->currentIndex();
        if (!current.isValid()) return;
        const QModelIndexList selected = tree->selectionModel()->selectedIndexes();
        // One selected index equal to current leaves nothing to fix. This also ends the second
        // selectionChanged round that the select() below sets off.
        if (selected.size() == 1 && selected.front() == current) return;
        tree->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
      },
      Qt::QueuedConnection);
}

}  // namespace zelvo::tree
