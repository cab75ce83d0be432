// The cache tab's buttons through the window: a fake shell and fake message boxes, real folders.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/UnitMain.h"
#include "cache/CacheTexts.h"
#include "platform/Fs.h"
#include "support/FakeServices.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

struct Window {
  test::FakeWorld world;
  std::unique_ptr<TFormMain> form;

  Window() { form = std::make_unique<TFormMain>(world.services()); }

  void Set(bool ie, const std::string& ieText, bool chrome, const std::string& chromeText) {
    form->IEBrowser->setChecked(ie);
    form->edtIECachePath->setText(QString::fromStdString(ieText));
    form->ChromeBrowser->setChecked(chrome);
    form->edtChrome->setText(QString::fromStdString(chromeText));
  }
};

// A cache folder with a nested file, and whether it has been emptied.
struct Cache {
  explicit Cache(const test::TempDir& tmp, const std::string& name) : dir(tmp / name) {
    test::WriteFile(fs::JoinPath(dir, test::Native("sub/data.bin")), "data");
    test::WriteFile(fs::JoinPath(dir, "index"), "i");
  }
  bool Emptied() const {
    return fs::IsDirectory(dir) && !fs::Exists(fs::JoinPath(dir, "sub")) &&
           !fs::Exists(fs::JoinPath(dir, "index"));
  }
  bool Untouched() const { return test::ReadFile(fs::JoinPath(dir, test::Native("sub/data.bin"))) == "data"; }
  std::string dir;
};

}  // namespace

class CacheFormTest : public QObject {
  Q_OBJECT

 private slots:
  void openWithNeitherBoxCheckedOpensNothing() {
    Window w;
    w.Set(false, "/a", false, "/b");
    w.form->btnOpenFileClick();
    QVERIFY(w.world.shell.opened.empty());
  }

  void openTakesChromeFirstThenInternetExplorerTrimmed() {
    Window w;
    w.Set(true, "  /ie cache\t", true, "\r\n/chrome cache  ");
    w.form->btnOpenFileClick();
    QCOMPARE(w.world.shell.opened, (std::vector<std::string>{"/chrome cache", "/ie cache"}));

    w.world.shell.opened.clear();
    w.Set(true, "/ie", false, "/chrome");
    w.form->btnOpenFileClick();
    QCOMPARE(w.world.shell.opened, (std::vector<std::string>{"/ie"}));
  }

  void openWithBlankTextOpensNothing() {
    Window w;
    w.Set(true, "   ", true, "");
    w.form->btnOpenFileClick();
    QVERIFY(w.world.shell.opened.empty());
  }

  void deleteWithNeitherBoxCheckedShowsTheNoticeAndDeletesNothing() {
    test::TempDir tmp;
    Cache ie(tmp, "ie"), chrome(tmp, "chrome");
    Window w;
    w.Set(false, ie.dir, false, chrome.dir);
    w.form->btnDeleteCacheFileClick();
    QVERIFY(ie.Untouched());
    QVERIFY(chrome.Untouched());
    QCOMPARE(w.world.dialogs.shown.size(), size_t(1));
    QCOMPARE(w.world.dialogs.shown[0].kind, std::string("information"));
    QCOMPARE(w.world.dialogs.shown[0].text, std::string(kDeleteNotice));
    QCOMPARE(w.world.dialogs.shown[0].caption, std::string(kApplicationTitle));
  }

  void deleteEmptiesTheCheckedFolders() {
    const struct { bool ie, chrome; } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
      test::TempDir tmp;
      Cache ie(tmp, "ie"), chrome(tmp, "chrome");
      Window w;
      w.Set(c.ie, ie.dir, c.chrome, chrome.dir);
      w.form->btnDeleteCacheFileClick();
      QCOMPARE(ie.Emptied(), c.ie);
      QCOMPARE(chrome.Emptied(), c.chrome);
      QCOMPARE(ie.Untouched(), !c.ie);
      QCOMPARE(chrome.Untouched(), !c.chrome);
      QCOMPARE(w.world.dialogs.shown.size(), size_t(1));
      QCOMPARE(w.world.dialogs.shown[0].text, std::string(kDeleteNotice));
    }
  }

  void deletePassesTheTextWithItsBlanks() {
    // " <folder>" is not an absolute path as it stands: refused, with the reason on its own line.
    test::TempDir tmp;
    Cache ie(tmp, "ie");
    Window w;
    w.Set(true, " " + ie.dir + " ", false, "");
    w.form->btnDeleteCacheFileClick();
    QVERIFY(ie.Untouched());
    QCOMPARE(w.world.dialogs.shown.size(), size_t(1));
    QCOMPARE(w.world.dialogs.shown[0].text,
             std::string(kDeleteNotice) + "\nInternet Explorer: 未删除 - 不是完整的文件夹路径");
  }

  void eachRefusedBrowserGetsALineInternetExplorerFirst() {
    test::TempDir tmp;
    Window w;
    w.Set(true, "", true, kChromeNotFound);
    w.form->btnDeleteCacheFileClick();
    QCOMPARE(w.world.dialogs.shown.size(), size_t(1));
    QCOMPARE(w.world.dialogs.shown[0].text,
             std::string(kDeleteNotice) + "\nInternet Explorer: 未删除 - 路径为空" +
                 "\nChrome浏览器: 未删除 - 未检测到谷歌浏览器,没有可删除的文件夹");

    // One refused, one emptied.
    Cache chrome(tmp, "chrome");
    w.world.dialogs.shown.clear();
    w.Set(true, tmp / "missing", true, chrome.dir);
    w.form->btnDeleteCacheFileClick();
    QVERIFY(chrome.Emptied());
    QCOMPARE(w.world.dialogs.shown[0].text,
             std::string(kDeleteNotice) + "\nInternet Explorer: 未删除 - 文件夹不存在");
  }

  void buttonsAreWiredToTheHandlers() {
    test::TempDir tmp;
    Cache ie(tmp, "ie");
    Window w;
    w.form->show();  // FormShow fills the edits; set them afterwards
    w.Set(true, ie.dir, false, "");
    QTest::mouseClick(w.form->btnOpenFile, Qt::LeftButton);
    QCOMPARE(w.world.shell.opened, (std::vector<std::string>{ie.dir}));
    QTest::mouseClick(w.form->btnDeleteCacheFile, Qt::LeftButton);
    QVERIFY(ie.Emptied());
    QCOMPARE(w.world.dialogs.shown.size(), size_t(1));
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::CacheFormTest)
#include "CacheFormTest.moc"
