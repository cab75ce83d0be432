#pragma once

#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

// Nodes of TreeView1. A node's kind is told by its image index alone:
// 0 the computer node, 1..4 a drive node, 5 a folder node (6 while selected), -1 a placeholder.
namespace zelvo::tree {

inline constexpr int kComputerImage = 0;
inline constexpr int kFolderImage = 5;
inline constexpr int kFolderSelectedImage = 6;
inline constexpr int kPlaceholderImage = -1;

int ImageIndex(const QTreeWidgetItem* node);
int SelectedIndex(const QTreeWidgetItem* node);

// Adds a node as the last child of `parent`, showing the image of `imageIndex` (and that of
// `selectedIndex` while it is the selected node).
QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int imageIndex, int selectedIndex);

// Deletes every child of `node`, each with its whole subtree.
void DeleteChildren(QTreeWidgetItem* node);

// Shows each node's picture by whether it is the tree's selected node (folder nodes open).
void UpdateNodeImages(QTreeWidget* tree, QTreeWidgetItem* previous, QTreeWidgetItem* current);

}  // namespace zelvo::tree
