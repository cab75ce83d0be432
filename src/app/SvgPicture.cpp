/*
 * Draws an SVG file into a square, transparent, antialiased image of the given pixel size with
 * QSvgRenderer and QPainter.
 */
#include "app/SvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zelvo::icons {

QImage RenderSvg(const QString& path, int size) {
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return {};
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(0, 0, size, size));
  return image;
}

}  // namespace zelvo::icons
