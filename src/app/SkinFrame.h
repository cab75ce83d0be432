#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QMenu;
class QMouseEvent;
class QToolButton;
class QWidget;

namespace zelvo {

class SkinCaptionBar;

// The window's own frame: the window has no system frame; instead it gets a caption bar drawn by
// the program (system-menu button, caption text, roll-up, minimise, maximise and close buttons,
// no window icon) and a thin border by which it is resized. Moving and resizing are handed to
// the window manager where it offers them, and done by hand where it does not.
class SkinFrame : public QObject {
  Q_OBJECT

 public:
  static constexpr int kBorder = 4;          // width of the resizing border (left, right, bottom)
  static constexpr int kCaptionHeight = 28;  // height of the caption bar

  // Makes `window` frameless and lays out the caption bar above `body` inside the border.
  SkinFrame(QWidget* window, QWidget* body);

  // Resizes the window so that `body` gets `clientSize`.
  void SetClientSize(QSize clientSize);

  QWidget* CaptionBar() const;
  QMenu* SystemMenu() const { return systemMenu_; }

  // Roll-up: the window shrinks to its caption bar, and opens again to its former height.
  bool IsRolledUp() const { return rolledUp_; }
  void SetRolledUp(bool rolledUp);
  void ToggleRolledUp() { SetRolledUp(!rolledUp_); }
  void ToggleMaximized();
  void ShowSystemMenu();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Qt::Edges EdgesAt(QPoint globalPos) const;
  bool MousePress(QMouseEvent* event, bool onCaption);
  bool MouseMove(QMouseEvent* event);
  void UpdateMenuActions();

  QWidget* window_;
  QWidget* body_;
  SkinCaptionBar* caption_;
  QMenu* systemMenu_;
  bool rolledUp_ = false;
  int unrolledHeight_ = 0;
  int unrolledMinimumHeight_ = 0;
  // A move or resize done by hand (no window manager to do it).
  enum class Drag { None, Move, Resize } drag_ = Drag::None;
  Qt::Edges dragEdges_;
  QPoint dragStart_;
  QRect dragStartGeometry_;
};

}  // namespace zelvo
