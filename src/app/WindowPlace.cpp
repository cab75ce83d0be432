/*
 * Shrinks a window to fit the available area of the screen under its start point, never below its
 * minimum size, then clamps its position onto that area.
 */
#include "app/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zelvo {

void PlaceOnScreen(QWidget& window, QPoint start) {
  QScreen* screen = QGuiApplication::screenAt(start);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) {
    window.move(start);
    return;
  }
  const QRect area = screen->availableGeometry();
  // The window draws its own frame: its geometry is all of it.
  const QSize size = window.size().boundedTo(area.size()).expandedTo(window.minimumSize());
  if (size != window.size()) window.resize(size);
  // QRect::right() is inclusive, hence the +1. A 1920-wide area at 0 with an 800-wide window lets
  // x reach 1120. max() keeps the left edge when the window is wider than the area.
  const int x = std::clamp(start.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
  const int y = std::clamp(start.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
  window.move(x, y);
}

}  // namespace zelvo
