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

// A node that is in no tree yet, for building many nodes and adding them at once with
// QTreeWidgetItem::addChildren() (one change to the tree instead of one per node).
QTreeWidgetItem* MakeNode(const QString& text, int imageIndex, int selectedIndex);

// Deletes every child of `node`, each with its whole subtree.
void DeleteChildren(QTreeWidgetItem* node);

// Shows each node's picture by whether it is the tree's selected node (folder nodes open).
void UpdateNodeImages(QTreeWidget* tree, QTreeWidgetItem* previous, QTreeWidgetItem* current);

// Follows a change of the tree's selected node, in single-expand mode: the node that lost the
// selection gets its normal picture back and its branch is collapsed up to the first node that
// also holds the new selection; the new selected node shows its selected picture and is
// expanded. The tree remembers its last selected node itself (a node deleted since is simply
// gone), so this may be called on every selection change and again without one: a call that
// finds the same node selected changes nothing.
void FollowSelection(QTreeWidget* tree);

// Keeps the tree's highlight on its current node, the node that is listed: a selection that a
// mouse drag or release moves to another node (as when a collapsing branch slides another node
// under the pointer) is put back on the current node.
void KeepSelectionOnCurrent(QTreeWidget* tree);

}  // namespace zelvo::tree
