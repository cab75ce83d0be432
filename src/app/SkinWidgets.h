#pragma once

#include <QGroupBox>
#include <QTreeWidget>

// Controls whose look the style sheet cannot give: they paint parts of themselves.
namespace zelvo {

// A tree that draws dotted lines between its nodes and boxed expand buttons (+ and -).
class SkinTree : public QTreeWidget {
  Q_OBJECT

 public:
  using QTreeWidget::QTreeWidget;

 protected:
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};

// A framed group whose caption sits on a caption bar across its top edge. Its children are
// placed by position, counted from the group's top-left corner (the bar included).
class CaptionGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  static constexpr int kBarHeight = 20;
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zelvo
