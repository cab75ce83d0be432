#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QToolButton;

namespace zelvo {

// A panel with its own caption bar whose roll button folds the panel sideways into a narrow
// strip (showing the caption upright) and opens it again at its former width. It has no close
// button. In a splitter, the folded panel gives its room to its neighbour.
class SidePanel : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kCaptionHeight = 21;
  static constexpr int kRolledWidth = 21;

  SidePanel(const QString& caption, QWidget* parent = nullptr);

  // The widget that fills the panel below its caption bar.
  void SetContent(QWidget* content);
  QString Caption() const { return caption_; }
  QWidget* CaptionBar() const { return captionBar_; }
  QToolButton* RollButton() const { return rollButton_; }

  bool IsRolledUp() const { return rolledUp_; }
  void SetRolledUp(bool rolledUp);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  QWidget* captionBar_;
  QLabel* captionLabel_;
  QToolButton* rollButton_;
  QWidget* content_ = nullptr;
  bool rolledUp_ = false;
  int openWidth_ = 0;
  int openMinimumWidth_ = 0;
};

}  // namespace zelvo
