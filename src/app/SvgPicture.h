#pragma once

#include <QImage>
#include <QString>

namespace zelvo::icons {

// Draws the SVG picture at `path` (a file or a resource) into a square of `size` pixels, smoothed,
// on a transparent background; a null image when the file is not a valid SVG picture.
QImage RenderSvg(const QString& path, int size);

}  // namespace zelvo::icons
