// zelvo_svg2png OUT.png SIZE IN.svg: draws the SVG picture at SIZE x SIZE pixels, as the window
// draws its artwork, and writes it as a PNG. The build for Windows runs it (built natively, where
// Qt SVG is) to turn the one set of SVG artwork into the pictures its resource holds.
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <cstdio>

#include "app/SvgPicture.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool numeric = false;
  const int size = argc == 4 ? QString::fromLocal8Bit(argv[2]).toInt(&numeric) : 0;
  if (!numeric || size < 1 || size > 4096) {
    std::fprintf(stderr, "usage: zelvo_svg2png OUT.png SIZE IN.svg (SIZE 1..4096)\n");
    return 2;
  }
  const QString in = QString::fromLocal8Bit(argv[3]);
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QImage image = zelvo::icons::RenderSvg(in, size);
  if (image.isNull()) {
    std::fprintf(stderr, "zelvo_svg2png: %s is not a valid SVG picture\n", argv[3]);
    return 1;
  }
  if (!image.save(out, "PNG")) {
    std::fprintf(stderr, "zelvo_svg2png: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
