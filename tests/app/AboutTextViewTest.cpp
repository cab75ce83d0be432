// The About tab where Qt has no web view: the program's own About page in a text browser, made
// when the tab is first chosen, and its links opened in the system's web browser through the shell.
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

#include "app/AboutView.h"
#include "app/MakerSite.h"
#include "app/UnitMain.h"
#include "support/FakeServices.h"

namespace zelvo {

class AboutTextViewTest : public QObject {
  Q_OBJECT

 private slots:
  void theFifthTabShowsTheBuiltInPageInATextBrowser() {
    test::FakeWorld world;
    TFormMain form(world.services());
    form.show();
    AboutView* view = form.wb1;
    QVERIFY(view->Browser() == nullptr);
    QSignalSpy shown(view, &AboutView::PageShown);

    form.PageControl1->setCurrentIndex(4);
    QTextBrowser* browser = view->Browser();
    QVERIFY(browser != nullptr);
    QCOMPARE(view->RequestedUrl(), QUrl(QString::fromLatin1(kProductPageUrl)));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.last().at(0).toBool(), true);
    QVERIFY(view->ShowsBuiltInPage());
    const QString text = browser->toPlainText();
    QVERIFY(text.contains(QString::fromUtf8("Zelvo电脑文件管理辅助V1.0")));
    QVERIFY(text.contains(QStringLiteral("support@example.com")));
    QVERIFY(text.contains(QString::fromUtf8("大文件查找")));

    // Every visit shows the page again, in the same browser.
    form.PageControl1->setCurrentIndex(3);
    form.PageControl1->setCurrentIndex(4);
    QCOMPARE(view->Browser(), browser);
    QCOMPARE(shown.count(), 2);
    QVERIFY(world.shell.opened.empty());
    QVERIFY(world.dialogs.shown.empty());
  }

  // A click on a link of the page: the address goes to the shell, the page stays.
  void aLinkOpensInTheSystemBrowserAndThePageStays_data() {
    QTest::addColumn<QString>("anchorText");
    QTest::addColumn<QString>("opened");
    QTest::newRow("support address") << "support@example.com"
                                     << "mailto:support@example.com";
    QTest::newRow("maker's host") << "www.example.com" << QString::fromLatin1(kHomePageUrl);
  }
  void aLinkOpensInTheSystemBrowserAndThePageStays() {
    QFETCH(QString, anchorText);
    QFETCH(QString, opened);
    test::FakeWorld world;
    TFormMain form(world.services());
    form.resize(900, 600);
    form.show();
    form.PageControl1->setCurrentIndex(4);
    QTextBrowser* browser = form.wb1->Browser();
    QVERIFY(browser != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The link's place on the screen, found through the document.
    QTextCursor found = browser->document()->find(anchorText);
    QVERIFY(!found.isNull());
    QVERIFY(found.charFormat().isAnchor());
    QTextCursor middle(browser->document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    browser->ensureCursorVisible();
    const QRect place = browser->cursorRect(middle);
    const QPoint point(place.center().x(), place.center().y());
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);

    QCOMPARE(world.shell.opened, std::vector<std::string>{opened.toStdString()});
    QVERIFY(form.wb1->ShowsBuiltInPage());
    QVERIFY(browser->toPlainText().contains(QString::fromUtf8("Zelvo电脑文件管理辅助V1.0")));
    QVERIFY(world.dialogs.shown.empty());
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::AboutTextViewTest)
#include "AboutTextViewTest.moc"
