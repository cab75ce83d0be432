#include "app/TreeNodes.h"

#include "app/Icons.h"

namespace zelvo::tree {
namespace {
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedRole = Qt::UserRole + 2;
}  // namespace

int ImageIndex(const QTreeWidgetItem* node) {
  return node ? node->data(0, kImageRole).toInt() : kPlaceholderImage;
}

int SelectedIndex(const QTreeWidgetItem* node) {
  return node ? node->data(0, kSelectedRole).toInt() : kPlaceholderImage;
}

QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int imageIndex, int selectedIndex) {
  auto* node = new QTreeWidgetItem(parent, QStringList{text});
  node->setData(0, kImageRole, imageIndex);
  node->setData(0, kSelectedRole, selectedIndex);
  node->setIcon(0, icons::TreeIcon(imageIndex));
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

}  // namespace zelvo::tree
