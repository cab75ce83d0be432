#include "app/Icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <optional>

#ifndef ZELVO_PNG_ARTWORK
#include "app/SvgPicture.h"
#endif

// The artwork is compiled into zelvo_app, a static library: the resource must be registered by
// hand, outside any namespace, or the linker drops it.
static void RegisterArtwork() {
  static const bool done = [] {
    Q_INIT_RESOURCE(zelvo);
    return true;
  }();
  (void)done;
}

namespace zelvo::icons {
namespace {

constexpr int kListCount = 28;
constexpr int kTreeCount = 7;
constexpr int kGlyphCount = 5;
constexpr int kGlyphSize = 21;

// The picture `path` (an SVG resource) at `size` pixels. Where Qt has no SVG module (the build for
// Windows), the build has drawn each picture at the sizes used here beforehand, as PNG resources
// named after the SVG with the size: icons/list/5.svg at 16 px is icons/list/5-16.png.
QImage Render(const QString& path, int size) {
#ifdef ZELVO_PNG_ARTWORK
  QImage image(path.chopped(4) + QStringLiteral("-%1.png").arg(size));
  if (image.size() != QSize(size, size)) return {};
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
#else
  return RenderSvg(path, size);
#endif
}

// The greyed picture of a disabled button: the colours turned to light greys, the shape kept.
QImage Greyed(const QImage& source) {
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = line[x];
      const int grey = 112 + qGray(pixel) * 128 / 255;
      line[x] = qRgba(grey, grey, grey, qAlpha(pixel));
    }
  }
  return image;
}

// An icon drawn from one picture at the given pixel sizes; the greyed form serves the disabled
// mode when asked for.
QIcon Load(const QString& path, std::initializer_list<int> sizes, bool greyed) {
  RegisterArtwork();
  QIcon icon;
  for (const int size : sizes) {
    const QImage image = Render(path, size);
    if (image.isNull()) return {};
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
    if (greyed) icon.addPixmap(QPixmap::fromImage(Greyed(image)), QIcon::Disabled);
  }
  return icon;
}

}  // namespace

QIcon ListIcon(int index) {
  // Kept for the life of the program and never destroyed: pixmaps must not outlive the application
  // object in static destructors.
  static auto* cache = new std::array<std::optional<QIcon>, kListCount>();
  if (index < 0 || index >= kListCount) return {};
  auto& icon = (*cache)[static_cast<std::size_t>(index)];
  if (!icon) icon = Load(QStringLiteral(":/icons/list/%1.svg").arg(index), {16, 32}, false);
  return *icon;
}

QIcon LinkedListIcon(int index) {
  static auto* cache = new std::array<std::optional<QIcon>, kListCount>();
  if (index < 0 || index >= kListCount) return {};
  auto& icon = (*cache)[static_cast<std::size_t>(index)];
  if (icon) return *icon;
  QIcon marked;
  for (const int side : {16, 32}) {
    QPixmap pixmap = ListIcon(index).pixmap(side, side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A white square with a dark border and a bent arrow, as desktops mark shortcuts.
    const qreal box = side * 0.5;
    const QRectF square(0.5, side - box - 0.5, box, box);
    painter.setPen(QPen(QColor(40, 40, 40), side / 16.0));
    painter.setBrush(Qt::white);
    painter.drawRect(square);
    QPainterPath arrow;
    const qreal u = box / 8.0;
    arrow.moveTo(square.left() + 2 * u, square.bottom() - 1.5 * u);
    arrow.quadTo(square.left() + 2 * u, square.top() + 3 * u, square.left() + 6 * u, square.top() + 3 * u);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 90, 200), 1.2 * u, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arrow);
    QPolygonF head;
    head << QPointF(square.left() + 6.5 * u, square.top() + 3 * u)
         << QPointF(square.left() + 4.5 * u, square.top() + 1.2 * u)
         << QPointF(square.left() + 4.5 * u, square.top() + 4.8 * u);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 90, 200));
    painter.drawPolygon(head);
    painter.end();
    marked.addPixmap(pixmap);
  }
  icon = marked;
  return *icon;
}

QIcon TreeIcon(int index) {
  static auto* cache = new std::array<std::optional<QIcon>, kTreeCount>();
  if (index < 0 || index >= kTreeCount) return {};
  auto& icon = (*cache)[static_cast<std::size_t>(index)];
  if (!icon) icon = Load(QStringLiteral(":/icons/tree/%1.svg").arg(index), {16, 32}, false);
  return *icon;
}

QIcon ToolGlyph(Glyph glyph) {
  static constexpr std::array<const char*, kGlyphCount> kNames{"up", "copy", "paste", "delete", "refresh"};
  static auto* cache = new std::array<std::optional<QIcon>, kGlyphCount>();
  const auto slot = static_cast<std::size_t>(glyph);
  if (slot >= kNames.size()) return {};
  auto& icon = (*cache)[slot];
  if (!icon) {
    const QString path = QStringLiteral(":/icons/glyphs/%1.svg").arg(QLatin1String(kNames[slot]));
    icon = Load(path, {kGlyphSize, 2 * kGlyphSize}, true);
  }
  return *icon;
}

}  // namespace zelvo::icons
