/*
 * Turns a plain window into a frameless one with a painted caption bar and a border that the
 * program tracks for resizing. SkinFrame stacks a SkinCaptionBar above the body in a vertical
 * layout, and connects the caption buttons and a system menu to its own slots. It also installs
 * itself as the event filter of both the window and the caption bar. On a press at the border or
 * on the caption, it first asks the platform window to start a system resize or move. Only when
 * that is refused does it record drag_ and the start geometry, then follow mouse moves by hand
 * until release. Roll-up state is held in rolledUp_ with the saved height and minimum height, and
 * the maximise glyph follows the window's state changes.
 */
#include "app/SkinFrame.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "app/Skin.h"

namespace zelvo {

// One button of the caption bar; paints its own small white glyph.
class CaptionButton : public QToolButton {
 public:
  // The kind chooses both the glyph painted and the button's width.
  enum class Kind { SystemMenu, RollUp, Minimize, Maximize, Close };

  CaptionButton(Kind kind, QWidget* parent) : QToolButton(parent), kind_(kind) {
    // With 20-pixel-high buttons and the bar's 4-pixel top and bottom margins, the buttons exactly
    // fill the 28-pixel caption height.
    setFixedSize(kind == Kind::SystemMenu ? QSize(24, 20) : QSize(27, 20));
    // No focus, so clicking a caption button leaves keyboard focus in the body.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
  }
  // Only RollUp and Maximize read alternate_: RollUp then shows the downward chevron and Maximize
  // shows the restore glyph.
  void SetAlternate(bool alternate) {
    alternate_ = alternate;
    update();
  }

 protected:
  // This paint replaces QToolButton's own drawing entirely, so only the hover fill and the glyph
  // ever appear.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool hot = underMouse();
    const bool down = isDown();
    if (hot || down) {
      // Close gets a red hover fill; the others get translucent white, stronger when pressed
      // (alpha 90) than when only hovered (55).
      QColor fill = kind_ == Kind::Close ? QColor(0xd9, 0x3f, 0x3f) : QColor(255, 255, 255, down ? 90 : 55);
      p.setPen(Qt::NoPen);
      p.setBrush(fill);
      p.drawRoundedRect(r, 3, 3);
    }
    QPen pen(skin::kCaptionText, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Glyphs are drawn at offsets from the centre; for a 27 by 20 button the inset rect gives a
    // centre of (13.5, 10).
    const QPointF c = r.center();
    switch (kind_) {
      case Kind::SystemMenu: {
        // A small rounded sheet with three lines: the window's menu.
        QRectF sheet(c.x() - 7, c.y() - 6, 14, 12);
        p.drawRoundedRect(sheet, 2, 2);
        p.setPen(QPen(skin::kCaptionText, 1.2));
        for (int i = 0; i < 3; ++i)
          p.drawLine(QPointF(c.x() - 4, c.y() - 2.5 + i * 3), QPointF(c.x() + 4, c.y() - 2.5 + i * 3));
        break;
      }
      case Kind::RollUp: {
        // A chevron pointing up (rolled out) or down (rolled up) under a bar.
        const double d = alternate_ ? 1 : -1;
        p.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() - 5));
        QPainterPath chevron;
        chevron.moveTo(c.x() - 4, c.y() + 2 - d * 2);
        chevron.lineTo(c.x(), c.y() + 2 + d * 2);
        chevron.lineTo(c.x() + 4, c.y() + 2 - d * 2);
        p.drawPath(chevron);
        break;
      }
      case Kind::Minimize:
        p.drawLine(QPointF(c.x() - 5, c.y() + 4), QPointF(c.x() + 5, c.y() + 4));
        break;
      case Kind::Maximize:
        // The restore glyph is an 8 by 7 front rectangle to the lower left, plus the visible
        // outline of a second one offset up and to the right.
        if (alternate_) {
          p.drawRect(QRectF(c.x() - 5, c.y() - 2, 8, 7));
          p.drawPolyline(QPolygonF({QPointF(c.x() - 2, c.y() - 2), QPointF(c.x() - 2, c.y() - 5),
                                    QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 2),
                                    QPointF(c.x() + 3, c.y() + 2)}));
        } else {
          p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
          // A second line one pixel below the top edge gives the maximise box its thicker top bar.
          p.drawLine(QPointF(c.x() - 5, c.y() - 4), QPointF(c.x() + 5, c.y() - 4));
        }
        break;
      case Kind::Close:
        p.drawLine(QPointF(c.x() - 4.5, c.y() - 4.5), QPointF(c.x() + 4.5, c.y() + 4.5));
        p.drawLine(QPointF(c.x() + 4.5, c.y() - 4.5), QPointF(c.x() - 4.5, c.y() + 4.5));
        break;
    }
  }

 private:
  Kind kind_;
  bool alternate_ = false;
};

// The caption bar: painted gradient, caption text, and the buttons.
class SkinCaptionBar : public QWidget {
 public:
  explicit SkinCaptionBar(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("SkinCaptionBar"));
    setFixedHeight(SkinFrame::kCaptionHeight);
    auto* row = new QHBoxLayout(this);
    // Margins of 4 at top and bottom around the 20-pixel buttons match the bar's fixed 28-pixel
    // height.
    row->setContentsMargins(4, 4, 2, 4);
    row->setSpacing(1);
    systemMenu = Add(CaptionButton::Kind::SystemMenu, "SystemMenuButton", QString::fromUtf8("系统菜单"));
    row->addWidget(systemMenu);
    row->addSpacing(4);
    // The label starts from the window's current title and follows later changes through the
    // connection at the end of the constructor.
    title = new QLabel(window->windowTitle(), this);
    title->setObjectName(QStringLiteral("SkinCaptionText"));
    title->setStyleSheet(
        QStringLiteral("color: #ffffff; background: transparent; font-size: 13px; font-weight: bold;"));
    // Presses and double-clicks on the title fall through to the bar itself, where SkinFrame's
    // filter turns them into moves and maximise toggles.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Stretch 1 on the title pushes the four right-hand buttons against the right edge.
    row->addWidget(title, 1);
    rollUp = Add(CaptionButton::Kind::RollUp, "RollUpButton", QString::fromUtf8("卷起"));
    minimize = Add(CaptionButton::Kind::Minimize, "MinimizeButton", QString::fromUtf8("最小化"));
    maximize = Add(CaptionButton::Kind::Maximize, "MaximizeButton", QString::fromUtf8("最大化"));
    close = Add(CaptionButton::Kind::Close, "CloseButton", QString::fromUtf8("关闭"));
    for (QWidget* b : {static_cast<QWidget*>(rollUp), static_cast<QWidget*>(minimize),
                       static_cast<QWidget*>(maximize), static_cast<QWidget*>(close)})
      row->addWidget(b);
    connect(window, &QWidget::windowTitleChanged, title, &QLabel::setText);
  }

  // These members are public so that SkinFrame can connect to the buttons and update their glyphs
  // and tooltips.
  CaptionButton* systemMenu;
  CaptionButton* rollUp;
  CaptionButton* minimize;
  CaptionButton* maximize;
  CaptionButton* close;
  QLabel* title;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, skin::kFrameLight);
    g.setColorAt(1, QColor(0x2a, 0x62, 0xa0));
    p.fillRect(rect(), g);
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(0, 0, width(), 0);
  }

 private:
  // Add parents and names the button but does not place it; the constructor adds each one to the
  // row itself.
  CaptionButton* Add(CaptionButton::Kind kind, const char* name, const QString& tip) {
    auto* b = new CaptionButton(kind, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    return b;
  }
};

SkinFrame::SkinFrame(QWidget* window, QWidget* body) : QObject(window), window_(window), body_(body) {
  window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  window->setAttribute(Qt::WA_StyledBackground, true);
  // Mouse tracking, here and on the caption bar, delivers moves with no button held, so MouseMove
  // can set the resize cursors over the border.
  window->setMouseTracking(true);
  auto* root = new QVBoxLayout(window);
  // The layout's top margin is 0, so the caption starts at the window's top; the 4-pixel top
  // resize zone from EdgesAt therefore lies over the caption's upper margin.
  root->setContentsMargins(kBorder, 0, kBorder, kBorder);
  root->setSpacing(0);
  caption_ = new SkinCaptionBar(window);
  caption_->setMouseTracking(true);
  root->addWidget(caption_);
  root->addWidget(body, 1);

  systemMenu_ = new QMenu(window);
  systemMenu_->setObjectName(QStringLiteral("SystemMenu"));
  // Each action is connected with this object as context and given an object name, which is how
  // UpdateMenuActions finds it later.
  auto add = [this](const char* name, const QString& text, auto slot) {
    QAction* a = systemMenu_->addAction(text, this, slot);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  // Restore unrolls first, then leaves the maximised or minimised state.
  add("RestoreAction", QString::fromUtf8("还原(&R)"), [this] {
    if (rolledUp_) SetRolledUp(false);
    if (window_->isMaximized() || window_->isMinimized()) window_->showNormal();
  });
  add("MinimizeAction", QString::fromUtf8("最小化(&N)"), [this] { window_->showMinimized(); });
  add("MaximizeAction", QString::fromUtf8("最大化(&X)"), [this] {
    if (rolledUp_) SetRolledUp(false);
    window_->showMaximized();
  });
  systemMenu_->addSeparator();
  QAction* close = add("CloseAction", QString::fromUtf8("关闭(&C)"), [this] { window_->close(); });
  close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  // Alt+F4 also works where no window manager provides it.
  window->addAction(close);
  // Refreshing on aboutToShow keeps the enabled states right however the menu is opened;
  // ShowSystemMenu also refreshes directly before popping up.
  connect(systemMenu_, &QMenu::aboutToShow, this, &SkinFrame::UpdateMenuActions);

  connect(caption_->systemMenu, &QToolButton::clicked, this, &SkinFrame::ShowSystemMenu);
  connect(caption_->rollUp, &QToolButton::clicked, this, &SkinFrame::ToggleRolledUp);
  connect(caption_->minimize, &QToolButton::clicked, window, &QWidget::showMinimized);
  connect(caption_->maximize, &QToolButton::clicked, this, &SkinFrame::ToggleMaximized);
  connect(caption_->close, &QToolButton::clicked, window, &QWidget::close);

  // Both objects are filtered: onCaption in eventFilter tells caption presses, which may start a
  // move, from border presses on the window.
  window->installEventFilter(this);
  caption_->installEventFilter(this);
}

QWidget* SkinFrame::CaptionBar() const {
  return caption_;
}

void SkinFrame::SetClientSize(QSize clientSize) {
  // For example, a 600 by 400 client area gives a 608 by 432 window: 4-pixel borders left and
  // right, plus 28 for the caption and 4 for the bottom border.
  window_->resize(clientSize.width() + 2 * kBorder, clientSize.height() + kCaptionHeight + kBorder);
}

void SkinFrame::SetRolledUp(bool rolledUp) {
  if (rolledUp == rolledUp_) return;
  // A maximised window is first returned to normal, so the height saved below is the normal
  // height.
  if (rolledUp && window_->isMaximized()) window_->showNormal();
  rolledUp_ = rolledUp;
  // The rolled window is 28 + 4 = 32 high: the caption bar and the bottom border.
  const int rolledHeight = kCaptionHeight + kBorder;
  if (rolledUp) {
    unrolledHeight_ = window_->height();
    // The minimum height is saved because setFixedHeight overwrites both the minimum and the
    // maximum.
    unrolledMinimumHeight_ = window_->minimumHeight();
    body_->hide();
    window_->setFixedHeight(rolledHeight);
  } else {
    window_->setMinimumHeight(unrolledMinimumHeight_);
    // The maximum that setFixedHeight set is lifted again before the saved height is restored; the
    // width is kept as it is.
    window_->setMaximumHeight(QWIDGETSIZE_MAX);
    body_->show();
    window_->resize(window_->width(), unrolledHeight_);
  }
  // The roll button's glyph and tooltip follow the new state.
  caption_->rollUp->SetAlternate(rolledUp);
  caption_->rollUp->setToolTip(rolledUp ? QString::fromUtf8("展开") : QString::fromUtf8("卷起"));
}

void SkinFrame::ToggleMaximized() {
  // The window is unrolled first, so maximising never acts on a window locked to the rolled
  // height.
  if (rolledUp_) SetRolledUp(false);
  if (window_->isMaximized())
    window_->showNormal();
  else
    window_->showMaximized();
}

void SkinFrame::ShowSystemMenu() {
  UpdateMenuActions();
  // The menu pops up below the button's bottom-left corner, mapped to global coordinates.
  systemMenu_->popup(caption_->systemMenu->mapToGlobal(QPoint(0, caption_->systemMenu->height())));
}

void SkinFrame::UpdateMenuActions() {
  const bool maximized = window_->isMaximized();
  for (QAction* a : systemMenu_->actions()) {
    // Restore is enabled when the window is maximised or rolled up, and Maximize only when it is
    // not maximised; Minimize and Close are never disabled here.
    if (a->objectName() == QLatin1String("RestoreAction")) a->setEnabled(maximized || rolledUp_);
    if (a->objectName() == QLatin1String("MaximizeAction")) a->setEnabled(!maximized);
  }
}

Qt::Edges SkinFrame::EdgesAt(QPoint globalPos) const {
  Qt::Edges edges;
  // A maximised window has no resize edges.
  if (window_->isMaximized()) return edges;
  const QRect g = window_->frameGeometry();
  // Positions are taken relative to the frame's top left. For a 608-wide window, x = 2 is LeftEdge
  // and x = 605 is RightEdge.
  const QPoint p = globalPos - g.topLeft();
  if (p.x() < kBorder) edges |= Qt::LeftEdge;
  if (p.x() >= g.width() - kBorder) edges |= Qt::RightEdge;
  if (p.y() < kBorder) edges |= Qt::TopEdge;
  if (p.y() >= g.height() - kBorder && !rolledUp_) edges |= Qt::BottomEdge;
  // A rolled-up window gets neither a top nor a bottom edge, so it can only be resized sideways.
  if (rolledUp_) edges &= ~Qt::Edges(Qt::TopEdge);
  return edges;
}

static Qt::CursorShape CursorFor(Qt::Edges edges) {
  const bool l = edges & Qt::LeftEdge, r = edges & Qt::RightEdge, t = edges & Qt::TopEdge,
             b = edges & Qt::BottomEdge;
  // Where two adjoining edges meet, the corner gets a diagonal cursor; a single edge gets a
  // horizontal or vertical one.
  if ((l && t) || (r && b)) return Qt::SizeFDiagCursor;
  if ((r && t) || (l && b)) return Qt::SizeBDiagCursor;
  if (l || r) return Qt::SizeHorCursor;
  if (t || b) return Qt::SizeVerCursor;
  return Qt::ArrowCursor;
}

bool SkinFrame::MousePress(QMouseEvent* event, bool onCaption) {
  // Returning true consumes the press. Only left presses are handled, and a press that is on
  // neither the border nor the caption is passed on.
  if (event->button() != Qt::LeftButton) return false;
  const QPoint global = event->globalPosition().toPoint();
  const Qt::Edges edges = EdgesAt(global);
  QWindow* handle = window_->windowHandle();
  if (edges) {
    // The manual resize is used only when there is no native window or the platform refuses
    // startSystemResize.
    if (handle && handle->startSystemResize(edges)) return true;
    drag_ = Drag::Resize;
    dragEdges_ = edges;
  } else if (onCaption) {
    if (handle && handle->startSystemMove()) return true;
    // A maximised window is not moved by hand, but the press is still consumed.
    if (window_->isMaximized()) return true;
    drag_ = Drag::Move;
  } else {
    return false;
  }
  // The start point and start geometry are stored so that each move is computed from the origin
  // rather than added up step by step.
  dragStart_ = global;
  dragStartGeometry_ = window_->geometry();
  return true;
}

bool SkinFrame::MouseMove(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  // Without a manual drag, the move only updates the cursor and returns false, so the watched
  // widget still receives it.
  if (drag_ == Drag::None) {
    const Qt::Edges edges = EdgesAt(global);
    if (edges)
      window_->setCursor(CursorFor(edges));
    else
      window_->unsetCursor();
    return false;
  }
  const QPoint delta = global - dragStart_;
  QRect g = dragStartGeometry_;
  if (drag_ == Drag::Move) {
    window_->move(g.topLeft() + delta);
    return true;
  }
  // The minimum is the larger of the size hint and the explicit minimum. Each moved edge is
  // clamped against the opposite edge, which stays where it was.
  const QSize minimum = window_->minimumSizeHint().expandedTo(window_->minimumSize());
  if (dragEdges_ & Qt::LeftEdge) g.setLeft(std::min(g.left() + delta.x(), g.right() - minimum.width()));
  if (dragEdges_ & Qt::RightEdge) g.setRight(std::max(g.right() + delta.x(), g.left() + minimum.width()));
  if (dragEdges_ & Qt::TopEdge) g.setTop(std::min(g.top() + delta.y(), g.bottom() - minimum.height()));
  if (dragEdges_ & Qt::BottomEdge) g.setBottom(std::max(g.bottom() + delta.y(), g.top() + minimum.height()));
  window_->setGeometry(g);
  return true;
}

bool SkinFrame::eventFilter(QObject* watched, QEvent* event) {
  const bool onCaption = watched == caption_;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // Presses, moves and releases share one drag state, whichever of the two filtered objects
      // delivers them.
      return MousePress(static_cast<QMouseEvent*>(event), onCaption);
    case QEvent::MouseMove:
      return MouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      // A release ends a manual drag and is consumed; releases after a system move or resize, or
      // without any drag, pass through.
      if (drag_ != Drag::None) {
        drag_ = Drag::None;
        return true;
      }
      return false;
    case QEvent::MouseButtonDblClick:
      // A left double-click on the caption toggles maximise, matching the menu and the button.
      if (onCaption && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ToggleMaximized();
        return true;
      }
      return false;
    case QEvent::Leave:
      // The cursor is not reset during a manual drag, so it keeps the resize shape while the
      // pointer runs ahead of the edge.
      if (drag_ == Drag::None) window_->unsetCursor();
      return false;
    case QEvent::WindowStateChange:
      // Only the window's own state changes update the maximise glyph and tooltip, which covers
      // changes made by the window manager as well as by this frame.
      if (watched == window_) {
        caption_->maximize->SetAlternate(window_->isMaximized());
        caption_->maximize->setToolTip(window_->isMaximized() ? QString::fromUtf8("还原")
                                                              : QString::fromUtf8("最大化"));
      }
      return false;
    default:
      return false;
  }
}

}  // namespace zelvo
