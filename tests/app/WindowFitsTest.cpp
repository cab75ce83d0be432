// The window on a real X server (Xvfb, 1280x1024) at the scaling that QT_SCALE_FACTOR gives
// (the test runs at 1, 1.5 and 2): it opens wholly on the screen, at its defined place where it
// fits there, and at its minimum size every control of every tab lies whole inside its page,
// with its text to be read and no button over another.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

#include "app/UnitMain.h"
#include "app/WindowPlace.h"
#include "support/FreshWindow.h"

namespace zelvo {

class WindowFitsTest : public QObject, test::FreshWindow {
  Q_OBJECT

  void Open() {
    test::FreshWindow::Open();
    PlaceOnScreen(*form, QPoint(238, 238));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }

  // Widgets inside an item view (its viewport, header, scroll bars) belong to the view.
  static bool InsideAView(const QWidget* w, const QWidget* page) {
    for (const QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
      if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
  }

  static bool IsControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QLabel*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
  }

  // Every visible control of the current page lies whole inside each of its parents up to the
  // page, shows its whole text, and no button or edit lies over another.
  void CheckPage(int tab) {
    QWidget* page = form->PageControl1->widget(tab);
    std::vector<QWidget*> solid;  // buttons, edits and check boxes
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(page) || !IsControl(w) || InsideAView(w, page)) continue;
      const QString name = QStringLiteral("tab %1: %2").arg(tab).arg(w->objectName());
      for (const QWidget* c = w; c != page; c = c->parentWidget())
        QVERIFY2(c->parentWidget()->rect().contains(c->geometry()), qPrintable(name + " is cut"));
      if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        QVERIFY2(text <= button->width(), qPrintable(name + " shows only part of its text"));
      }
      if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
        // Blanks at the end only make room for an edit laid over the label.
        const int text = label->fontMetrics().horizontalAdvance(label->text().trimmed());
        QVERIFY2(text <= label->width() + 4, qPrintable(name + " shows only part of its text"));
      }
      if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) solid.push_back(w);
    }
    for (std::size_t i = 0; i < solid.size(); ++i)
      for (std::size_t j = i + 1; j < solid.size(); ++j) {
        const QRect a(solid[i]->mapTo(page, QPoint(0, 0)), solid[i]->size());
        const QRect b(solid[j]->mapTo(page, QPoint(0, 0)), solid[j]->size());
        QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("tab %1: %2 lies over %3")
                                                  .arg(tab)
                                                  .arg(solid[i]->objectName(), solid[j]->objectName())));
      }
  }

 private slots:
  void init() { Open(); }
  void cleanup() { Close(); }

  void opensWhollyOnTheScreenAtItsPlaceWhereItFits() {
    const QRect area = form->screen()->availableGeometry();
    QVERIFY2(area.contains(form->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                                  .arg(form->x())
                                                                  .arg(form->y())
                                                                  .arg(form->width())
                                                                  .arg(form->height())
                                                                  .arg(area.width())
                                                                  .arg(area.height())));
    QVERIFY(form->minimumWidth() <= area.width() && form->minimumHeight() <= area.height());
    // Where the whole window fits at the defined place, it opens there at its own size.
    if (area.width() >= 238 + 985 && area.height() >= 238 + 470) {
      QCOMPARE(form->pos(), QPoint(238, 238));
      QCOMPARE(form->PageControl1->size(), QSize(977, 428));
    }
  }

  void atItsOpeningSizeNoControlIsCut() {
    for (int tab = 0; tab < form->PageControl1->count(); ++tab) {
      form->PageControl1->setCurrentIndex(tab);
      QCoreApplication::processEvents();
      CheckPage(tab);
    }
  }

  void atItsMinimumSizeNoControlIsCut() {
    form->resize(form->minimumSize());
    QCoreApplication::processEvents();
    QCOMPARE(form->size(), form->minimumSize());
    for (int tab = 0; tab < form->PageControl1->count(); ++tab) {
      form->PageControl1->setCurrentIndex(tab);
      QCoreApplication::processEvents();
      CheckPage(tab);
    }
    // Every tab can still be reached on the tab strip.
    QVERIFY(form->PageControl1->tabBar()->isVisible());
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::WindowFitsTest)
#include "WindowFitsTest.moc"
