// The window's artwork: every icon the lists, the tree and the tool buttons use is drawn, at the
// sizes they show it, and every other index gives an empty icon.
#include <QtTest>

#include "app/Icons.h"

namespace zelvo {
namespace {

using icons::Glyph;

// How many pixels of the picture are not fully transparent.
int VisiblePixels(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) ++count;
  return count;
}

bool AllGrey(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qAlpha(p) != 0 && (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))) return false;
    }
  return true;
}

// The pixmap at exactly the asked size, not a scaled neighbour.
void CheckDrawnAt(const QIcon& icon, int size) {
  QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
           qPrintable(QString("no %1-px picture").arg(size)));
  const QImage image = icon.pixmap(size).toImage();
  QCOMPARE(image.size(), QSize(size, size));
  // A real picture covers a good part of its square, not a stray pixel or two.
  QVERIFY2(VisiblePixels(image) >= size * size / 5, "picture is (almost) fully transparent");
}

}  // namespace

class IconsTest : public QObject {
  Q_OBJECT

 private slots:
  void ListIconsAreDrawnAt16And32_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i <= 27; ++i) QTest::addRow("list %d", i) << i;
  }
  void ListIconsAreDrawnAt16And32() {
    QFETCH(int, index);
    const QIcon icon = icons::ListIcon(index);
    QVERIFY(!icon.isNull());
    CheckDrawnAt(icon, 16);
    CheckDrawnAt(icon, 32);
  }

  void TreeIconsAreDrawnAt16_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i <= 6; ++i) QTest::addRow("tree %d", i) << i;
  }
  void TreeIconsAreDrawnAt16() {
    QFETCH(int, index);
    const QIcon icon = icons::TreeIcon(index);
    QVERIFY(!icon.isNull());
    CheckDrawnAt(icon, 16);
  }

  // The drive and folder rows of the lists show the same pictures as the tree's drive and folder
  // nodes (tree image n is list image n - 1).
  void DriveAndFolderRowsMatchTheTree() {
    for (int i = 0; i <= 4; ++i) {
      const QImage list = icons::ListIcon(i).pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
      const QImage tree = icons::TreeIcon(i + 1).pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(list, tree);
    }
  }

  void FileTypePicturesDifferFromEachOther() {
    for (int a = 0; a <= 27; ++a)
      for (int b = a + 1; b <= 27; ++b) {
        const QImage first = icons::ListIcon(a).pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage second = icons::ListIcon(b).pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(first != second, qPrintable(QString("list icons %1 and %2 are the same").arg(a).arg(b)));
      }
  }

  void GlyphsHaveNormalAndGreyedPictures_data() {
    QTest::addColumn<int>("glyph");
    QTest::addRow("up") << static_cast<int>(Glyph::Up);
    QTest::addRow("copy") << static_cast<int>(Glyph::Copy);
    QTest::addRow("paste") << static_cast<int>(Glyph::Paste);
    QTest::addRow("delete") << static_cast<int>(Glyph::Delete);
    QTest::addRow("refresh") << static_cast<int>(Glyph::Refresh);
  }
  void GlyphsHaveNormalAndGreyedPictures() {
    QFETCH(int, glyph);
    const QIcon icon = icons::ToolGlyph(static_cast<Glyph>(glyph));
    QVERIFY(!icon.isNull());
    CheckDrawnAt(icon, 21);
    QVERIFY(VisiblePixels(icon.pixmap(16).toImage()) > 0);
    const QImage normal = icon.pixmap(21, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage greyed = icon.pixmap(21, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!AllGrey(normal));
    QVERIFY(AllGrey(greyed));
    // The greyed picture keeps the shape of the normal one.
    QCOMPARE(greyed.size(), normal.size());
    for (int y = 0; y < normal.height(); ++y)
      for (int x = 0; x < normal.width(); ++x)
        QCOMPARE(qAlpha(greyed.pixel(x, y)), qAlpha(normal.pixel(x, y)));
  }

  void UnusedIndexesGiveEmptyIcons() {
    for (const int index : {-1, 28, 29, 57, 58, 1000})
      QVERIFY2(icons::ListIcon(index).isNull(), qPrintable(QString::number(index)));
    for (const int index : {-1, 7, 8, 41, 42})
      QVERIFY2(icons::TreeIcon(index).isNull(), qPrintable(QString::number(index)));
    QVERIFY(icons::ToolGlyph(static_cast<Glyph>(5)).isNull());
  }

  // Repeated look-ups hand out the one loaded icon instead of drawing it again.
  void IconsAreLoadedOnce() {
    QCOMPARE(icons::ListIcon(15).cacheKey(), icons::ListIcon(15).cacheKey());
    QCOMPARE(icons::TreeIcon(5).cacheKey(), icons::TreeIcon(5).cacheKey());
    QCOMPARE(icons::ToolGlyph(Glyph::Paste).cacheKey(), icons::ToolGlyph(Glyph::Paste).cacheKey());
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::IconsTest)
#include "IconsTest.moc"
