/*
 * Paints two custom-drawn controls: dotted connector lines and boxed expanders in SkinTree's
 * branch area, and CaptionGroupBox's frame with a gradient caption bar.
 */
#include "app/SkinWidgets.h"

#include <QLinearGradient>
#include <QPainter>

#include "app/Skin.h"

namespace zelvo {

void SkinTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  const int indent = indentation();
  if (indent <= 0 || rect.width() <= 0) return;
  painter->save();
  const QAbstractItemModel* m = model();
  const int midY = rect.top() + rect.height() / 2;
  // The cell of the node itself is the rightmost one; its ancestors' cells lie to the left.
  int cellLeft = rect.right() + 1 - indent;
  auto hasNextSibling = [m](const QModelIndex& i) { return i.row() + 1 < m->rowCount(i.parent()); };
  // A top-level first row has nothing above it, so its vertical line starts at mid-height.
  auto hasLineAbove = [](const QModelIndex& i) { return i.row() > 0 || i.parent().isValid(); };

  QPen dotted(QColor(0xa0, 0xae, 0xc0), 1, Qt::DotLine);
  painter->setPen(dotted);
  const int cx = cellLeft + indent / 2;
  painter->drawLine(cx, midY, cellLeft + indent - 2, midY);
  if (hasLineAbove(index)) painter->drawLine(cx, rect.top(), cx, midY);
  if (hasNextSibling(index)) painter->drawLine(cx, midY, cx, rect.bottom());
  int ancestorLeft = cellLeft - indent;
  // The loop walks up one cell to the left per ancestor, drawing a through line only where that
  // ancestor has a later sibling, and stops at the root or at the rect's left edge.
  for (QModelIndex a = index.parent(); a.isValid() && ancestorLeft + indent > rect.left(); a = a.parent()) {
    if (hasNextSibling(a)) {
      const int ax = ancestorLeft + indent / 2;
      painter->drawLine(ax, rect.top(), ax, rect.bottom());
    }
    ancestorLeft -= indent;
  }

  if (m->hasChildren(index)) {
    // The expander is an 8 by 8 box centred on the line. A minus is drawn on every node with
    // children, and the vertical stroke turning it into a plus is added only while the node is
    // collapsed.
    const QRect box(cx - 4, midY - 4, 8, 8);
    painter->setPen(QColor(0x7f, 0x9f, 0xc6));
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xdc, 0xe6, 0xf2));
    painter->setBrush(g);
    painter->drawRect(box);
    painter->setPen(skin::kInkDark);
    painter->drawLine(cx - 2, midY, cx + 2, midY);
    if (!isExpanded(index)) painter->drawLine(cx, midY - 2, cx, midY + 2);
  }
  painter->restore();
}

// This paint replaces QGroupBox's own drawing, so only this frame, bar and bold title are shown.
void CaptionGroupBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  p.fillRect(rect(), QColor(0xf4, 0xf7, 0xfb));
  // The bar sits inside the one-pixel frame line and is kBarHeight - 1 high, so frame line and bar
  // together take the 20 pixels at the top.
  const QRect bar(1, 1, width() - 2, kBarHeight - 1);
  QLinearGradient g(bar.topLeft(), bar.bottomLeft());
  g.setColorAt(0, QColor(0x4a, 0x86, 0xc8));
  g.setColorAt(1, QColor(0x2f, 0x69, 0xab));
  p.fillRect(bar, g);
  p.setPen(skin::kLine);
  p.drawRect(frame);
  p.setPen(Qt::white);
  QFont f = font();
  f.setBold(true);
  p.setFont(f);
  p.drawText(bar.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, title());
}

}  // namespace zelvo
