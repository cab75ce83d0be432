// Renders every icon of the window into one contact sheet PNG, through the same code the window
// uses: each picture at 16 and 32 px as shown, and the 16-px (glyphs: 21-px) picture magnified
// four times so that its pixels can be checked. Built and run by scripts/icon-sheet.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/Icons.h"

namespace {

constexpr int kCell = 150;
constexpr int kRow = 104;

void DrawCell(QPainter& p, int col, int row, const QString& label, const QIcon& icon, int small, int large,
              QIcon::Mode mode = QIcon::Normal) {
  const int x = 10 + col * kCell, y = 10 + row * kRow;
  p.setPen(Qt::black);
  p.drawText(x, y + 12, label);
  p.drawPixmap(x, y + 20, icon.pixmap(small, mode));
  p.drawPixmap(x, y + 42, icon.pixmap(large, mode));
  const QImage zoomed = icon.pixmap(small, mode).toImage().scaled(small * 4, small * 4);
  p.fillRect(x + 40, y + 18, small * 4, small * 4, QColor(240, 240, 240));
  p.drawImage(x + 40, y + 18, zoomed);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("icon-sheet.png");
  const int columns = 8;
  QImage sheet(20 + columns * kCell, 20 + 7 * kRow, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  using namespace zelvo::icons;
  for (int i = 0; i < 7; ++i) DrawCell(p, i, 0, QStringLiteral("tree %1").arg(i), TreeIcon(i), 16, 32);
  for (int i = 0; i < 28; ++i)
    DrawCell(p, i % columns, 1 + i / columns, QStringLiteral("list %1").arg(i), ListIcon(i), 16, 32);
  const char* names[] = {"up", "copy", "paste", "delete", "refresh"};
  for (int g = 0; g < 5; ++g) {
    const QIcon icon = ToolGlyph(static_cast<Glyph>(g));
    DrawCell(p, g, 5, QString::fromLatin1(names[g]), icon, 21, 42);
    DrawCell(p, g, 6, QStringLiteral("%1 off").arg(QLatin1String(names[g])), icon, 21, 42, QIcon::Disabled);
  }
  p.end();
  return sheet.save(out) ? 0 : 1;
}
