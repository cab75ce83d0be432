// The About tab's web view: made only when the tab is first chosen, loading the product page on
// every visit, and showing the program's own About page when a page cannot be loaded.
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "app/AboutView.h"
#include "app/MakerSite.h"
#include "app/UnitMain.h"
#include "support/FakeServices.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

constexpr int kLoadTimeoutMs = 60000;

struct Window {
  test::FakeWorld world;
  std::unique_ptr<TFormMain> form;

  Window() {
    form = std::make_unique<TFormMain>(world.services());
    form->show();
  }
};

}  // namespace

class AboutViewTest : public QObject {
  Q_OBJECT

 private slots:
  void theBrowserIsMadeWhenTheFifthTabIsChosenAndLoadsOnEveryVisit() {
    Window w;
    AboutView* view = w.form->wb1;
    QVERIFY(view->Browser() == nullptr);
    QSignalSpy shown(view, &AboutView::PageShown);

    w.form->PageControl1->setCurrentIndex(4);
    QVERIFY(view->Browser() != nullptr);
    QCOMPARE(view->RequestedUrl(), QUrl(QStringLiteral("https://www.example.com/ad/rozadadivizura.html")));
    QVERIFY(shown.wait(kLoadTimeoutMs) || shown.count() > 0);
    QWebEngineView* browser = view->Browser();
    QSignalSpy started(browser->page(), &QWebEnginePage::loadStarted);

    // Leaving the tab loads nothing; coming back loads the page again, in the same browser.
    w.form->PageControl1->setCurrentIndex(3);
    QCOMPARE(started.count(), 0);
    w.form->PageControl1->setCurrentIndex(4);
    QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 1, kLoadTimeoutMs);
    QCOMPARE(view->Browser(), browser);
    QCOMPARE(view->RequestedUrl(), QUrl(QString::fromLatin1(kProductPageUrl)));
    QVERIFY(w.world.dialogs.shown.empty());
    QVERIFY(w.world.shell.opened.empty());
  }

  void aPageThatCannotBeLoadedGivesTheBuiltInAboutPage() {
    Window w;
    AboutView* view = w.form->wb1;
    QSignalSpy shown(view, &AboutView::PageShown);
    // Nothing listens on the discard port of this machine: the load fails at once.
    view->Navigate(QUrl(QStringLiteral("http://127.0.0.1:9/ad/rozadadivizura.html")));
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() > 0, kLoadTimeoutMs);
    QCOMPARE(shown.last().at(0).toBool(), true);
    QVERIFY(view->ShowsBuiltInPage());
    QCOMPARE(view->Browser()->title(), QString::fromUtf8("关于"));

    QString html;
    bool done = false;
    view->Browser()->page()->toHtml([&](const QString& text) {
      html = text;
      done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, kLoadTimeoutMs);
    QVERIFY(html.contains(QString::fromUtf8("Zelvo电脑文件管理辅助V1.0")));
    QVERIFY(html.contains(QStringLiteral("support@example.com")));
  }

  // A link on a page that loaded leads to a place that cannot be reached: the built-in page
  // takes the place of the engine's error page there too.
  void aLinkThatCannotBeReachedGivesTheBuiltInPageToo() {
    test::TempDir dir;
    test::WriteFile(dir / "page.html",
                    "<html><head><title>local</title></head><body>local page</body></html>");
    Window w;
    AboutView* view = w.form->wb1;
    QSignalSpy shown(view, &AboutView::PageShown);
    view->Navigate(QUrl::fromLocalFile(QString::fromStdString(dir / "page.html")));
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() > 0, kLoadTimeoutMs);
    QCOMPARE(shown.last().at(0).toBool(), false);
    QCOMPARE(view->Browser()->title(), QStringLiteral("local"));

    view->Browser()->page()->runJavaScript(QStringLiteral("location.href = 'http://127.0.0.1:9/elsewhere';"));
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() > 1, kLoadTimeoutMs);
    QCOMPARE(shown.last().at(0).toBool(), true);
    QVERIFY(view->ShowsBuiltInPage());
    QCOMPARE(view->Browser()->title(), QString::fromUtf8("关于"));
  }

  // The right-click menu is the program's own: back and copy, in Chinese, each enabled only
  // where it can do something.
  void theRightClickMenuOffersBackAndCopyInChinese() {
    test::TempDir dir;
    test::WriteFile(dir / "one.html", "<html><head><title>one</title></head><body>one</body></html>");
    test::WriteFile(dir / "two.html", "<html><head><title>two</title></head><body>two</body></html>");
    Window w;
    AboutView* view = w.form->wb1;
    QSignalSpy shown(view, &AboutView::PageShown);
    view->Navigate(QUrl::fromLocalFile(QString::fromStdString(dir / "one.html")));
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() > 0, kLoadTimeoutMs);
    auto texts = [](QMenu* menu) {
      QStringList list;
      for (QAction* a : menu->actions()) list << a->text();
      return list;
    };
    std::unique_ptr<QMenu> menu(view->MakeContextMenu());
    QCOMPARE(texts(menu.get()), (QStringList{QString::fromUtf8("后退"), QString::fromUtf8("复制")}));
    QVERIFY(!menu->actions().at(0)->isEnabled());  // nothing to go back to
    QVERIFY(!menu->actions().at(1)->isEnabled());  // nothing selected
    QCOMPARE(view->Browser()->contextMenuPolicy(), Qt::CustomContextMenu);

    view->Navigate(QUrl::fromLocalFile(QString::fromStdString(dir / "two.html")));
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() > 1, kLoadTimeoutMs);
    menu.reset(view->MakeContextMenu());
    QVERIFY(menu->actions().at(0)->isEnabled());
    menu->actions().at(0)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(view->Browser()->title(), QStringLiteral("one"), kLoadTimeoutMs);
  }
};

}  // namespace zelvo

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  zelvo::AboutViewTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "AboutViewTest.moc"
