// The main window as it opens: its controls, places, initial values, frame and side panel,
// start-up (FormShow), the error box and the About tab's button.
#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "app/AboutView.h"
#include "app/Icons.h"
#include "app/MakerSite.h"
#include "app/QtDialogs.h"
#include "app/RowModel.h"
#include "app/SidePanel.h"
#include "app/SkinFrame.h"
#include "app/TreeNodes.h"
#include "app/UnitMain.h"
#include "support/FakeServices.h"
#include "support/FormProbe.h"

namespace zelvo {
namespace {

// Registry key under which FormShow reads the "Cache" value for edtIECachePath;
// formShowFillsTheFourEdits writes a text there, and errorEscapingAHandlerReachesTheErrorBox
// writes a number there to make FormShow fail at its first step.
constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Key whose "DisplayIcon" value FormShow turns into edtChrome: given
// "...\\Chrome\\Application\\chrome.exe,0", the expected edit keeps everything up to "Chrome\\"
// and appends "User Data", "Default" and "Cache", each preceded by kPathSep.
constexpr char kChromeKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Google Chrome";

// Every expected caption holding non-ASCII text goes through this, so the comparison is against
// text decoded as UTF-8.
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// A window over fake services; the fakes outlive the window.
struct Window {
  // Declared before form, so it is constructed first and destroyed last; this member order is what
  // lets the fakes outlive the window.
  test::FakeWorld world;
  // Held by pointer so the form is built in the constructor body once world exists, and destroyed
  // before world.
  std::unique_ptr<TFormMain> form;

  // The window only gets the services here and is not shown yet, so a test can still write
  // registry values before FormShow reads them on the first show.
  Window() { form = std::make_unique<TFormMain>(world.services()); }
  // The position is checked by clientAreaAndPagesHaveTheirSizes. Waiting for exposure lets the
  // show, and FormShow with it, finish before the test reads anything.
  void Show() {
    form->move(238, 238);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  // findChild searches all descendants by object name and yields nullptr when no widget of type T
  // carries it.
  template <class T>
  T* Find(const char* name) {
    return form->findChild<T*>(QString::fromLatin1(name));
  }
};

// Throws from inside a handler connected like the window's own.
struct ThrowingHandler {
  // Copied into the std::runtime_error, so the error box text can be compared with it.
  std::string message;
  // Has the no-argument call shape of a handler, so it can be passed to TFormMain::Guard.
  void operator()() const { throw std::runtime_error(message); }
};

}  // namespace

// Each test builds its own Window, so no state carries from one test to the next.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Index 3 is spSkinTabSheet3. Of the two browser choices, only IEBrowser starts checked.
  void opensOnTheFourthTabWithTheCacheChoices() {
    Window w;
    w.Show();
    QCOMPARE(w.form->PageControl1->currentIndex(), 3);
    QCOMPARE(w.form->PageControl1->currentWidget(), w.form->spSkinTabSheet3);
    QVERIFY(w.form->IEBrowser->isChecked());
    QVERIFY(!w.form->ChromeBrowser->isChecked());
    QCOMPARE(w.form->windowTitle(), U("Zelvo电脑文件管理辅助V1.0"));
    QVERIFY(w.form->windowIcon().isNull());
  }

  // Checks both order and ownership: tab i must show caption i and hold the i-th page widget.
  void tabsCarryTheirCaptionsInOrder() {
    Window w;
    const QStringList captions{U("文件管理器"), U("大文件查找"), U("文件图片类型分析"), U("浏览器缓存管理"),
                               U("关于")};
    const QList<QWidget*> pages{w.form->TabSheet1, w.form->spSkinTabSheet1, w.form->spSkinTabSheet2,
                                w.form->spSkinTabSheet3, w.form->spSkinTabSheet4};
    QCOMPARE(w.form->PageControl1->count(), 5);
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(w.form->PageControl1->tabText(i), captions[i]);
      QCOMPARE(w.form->PageControl1->widget(i), pages[i]);
    }
  }

  // The sizes are consistent with a 20-pixel tab bar plus one pixel on each edge: 977 − 2 = 975
  // and 428 − 20 − 2 = 406.
  void clientAreaAndPagesHaveTheirSizes() {
    Window w;
    w.Show();
    QCOMPARE(w.form->PageControl1->size(), QSize(977, 428));
    QCOMPARE(w.form->PageControl1->tabBar()->height(), 20);
    QCOMPARE(w.form->spSkinTabSheet3->size(), QSize(975, 406));
    QCOMPARE(w.form->pos(), QPoint(238, 238));
  }

  // The "." child has no image (index −1) and no icon. Having a child gives the computer item an
  // expand indicator, while the empty probed list shows that no volume was read on opening.
  void treeShowsOnlyTheComputerWithItsPlaceholder() {
    Window w;
    w.Show();
    QTreeWidget* tree = w.form->TreeView1;
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* computer = tree->topLevelItem(0);
    QCOMPARE(computer->text(0), U("我的电脑"));
    QCOMPARE(tree::ImageIndex(computer), 0);
    QCOMPARE(tree::SelectedIndex(computer), 0);
    QCOMPARE(computer->childCount(), 1);
    QCOMPARE(computer->child(0)->text(0), QStringLiteral("."));
    QCOMPARE(tree::ImageIndex(computer->child(0)), -1);
    QVERIFY(computer->child(0)->icon(0).isNull());
    QCOMPARE(w.form->ListView1Rows->rowCount(), 0);
    QCOMPARE(tree->indentation(), 22);
    QVERIFY(tree->rootIsDecorated());
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(w.world.volumes.probed.empty());
  }

  // FormProbe reads the window's private state. Right after the show there is no local listing, no
  // listed folder or node, no copy list, and StopSearch is 0.
  void windowStateStartsEmpty() {
    Window w;
    w.Show();
    QCOMPARE(FormProbe::LocalListing(*w.form), 0);
    QVERIFY(FormProbe::ListedFolder(*w.form).empty());
    QVERIFY(FormProbe::ListedNode(*w.form) == nullptr);
    QVERIFY(FormProbe::CopyList(*w.form).empty());
    QCOMPARE(FormProbe::StopSearch(*w.form), 0);
  }

  // SXxianshi starts as five spaces. The three gauges run 0..100, start at 0 and draw no
  // percentage text.
  void statusBarOfTheFileManager() {
    Window w;
    w.Show();
    QCOMPARE(w.form->ZhuanTai->text(), U("状态栏"));
    QCOMPARE(w.form->SXxianshi->text(), QStringLiteral("     "));
    QCOMPARE(w.form->Panel130->height(), 20);
    QCOMPARE(w.form->Gauge1->width(), 176);
    QCOMPARE(w.form->SXxianshi->width(), 119);
    for (QProgressBar* gauge : {w.form->Gauge1, w.form->Gauge2, w.form->Gauge3}) {
      QCOMPARE(gauge->minimum(), 0);
      QCOMPARE(gauge->maximum(), 100);
      QCOMPARE(gauge->value(), 0);
      QVERIFY(!gauge->isTextVisible());
    }
  }

  // Both registry values are written before Show, because FormShow reads them when the window is
  // first shown.
  void formShowFillsTheFourEdits() {
    Window w;
    w.world.registry.WriteText(kShellFolders, "Cache", "C:\\Users\\u\\Temporary Internet Files");
    w.world.registry.WriteText(kChromeKey, "DisplayIcon",
                               "C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe,0");
    // Before the first show the edits hold the texts of the window description.
    QCOMPARE(w.form->EditFilePath->text(), QStringLiteral("D:\\"));
    w.Show();
    // Built from kPathSep, so the expectations hold whatever separator the build uses. The
    // edtChrome text mixes the backslashes copied from the registry value with this separator.
    const QString sep(QChar::fromLatin1(kPathSep));
    QCOMPARE(w.form->edtIECachePath->text(), QStringLiteral("C:\\Users\\u\\Temporary Internet Files"));
    QCOMPARE(w.form->edtChrome->text(), QStringLiteral("C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\") +
                                            sep + QStringLiteral("User Data") + sep +
                                            QStringLiteral("Default") + sep + QStringLiteral("Cache"));
    // After the show, both folder edits hold the program folder from the fake services, ending in
    // the separator.
    const QString programFolder = QStringLiteral("/opt/zelvo") + sep;
    QCOMPARE(w.form->PicDirectorPath->text(), programFolder);
    QCOMPARE(w.form->EditFilePath->text(), programFolder);
    QVERIFY(w.form->EditFilePath->text().endsWith(sep));
    // Nothing was shown in a dialog, so FormShow ran without an error reaching the error box.
    QVERIFY(w.world.dialogs.shown.empty());
  }

  // With no registry values, the IE edit stays empty and edtChrome shows the not-found notice.
  void formShowWithoutChromeShowsTheNotice() {
    Window w;
    w.Show();
    QCOMPARE(w.form->edtIECachePath->text(), QString());
    QCOMPARE(w.form->edtChrome->text(), U("未检测到谷歌浏览器"));
    // Shown once per run: showing the window again changes nothing.
    w.form->edtChrome->setText(QStringLiteral("kept"));
    // The hide/show pair triggers a second show; "kept" surviving it shows the edits are filled
    // only on the first show.
    w.form->hide();
    w.form->show();
    QCOMPARE(w.form->edtChrome->text(), QStringLiteral("kept"));
  }

  // No Show here, so these are the values from the window description, before FormShow replaces
  // them.
  void descriptionValuesOfTheEdits() {
    Window w;
    QCOMPARE(w.form->edtMaxMB->text(), QStringLiteral("1024"));
    QCOMPARE(w.form->EditFilePath->text(), QStringLiteral("D:\\"));
    QCOMPARE(w.form->edtIECachePath->text(),
             QStringLiteral(
                 "C:\\Documents and Settings\\administrator\\Local Settings\\Temporary Internet Files\\"));
    QCOMPARE(w.form->edtChrome->text(),
             QStringLiteral(
                 "C:\\Users\\Administrator\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\Cache\\"));
    QVERIFY(!w.form->PicDirectorPath->text().isEmpty());
  }

  // Geometries are relative to the named parent. A nullptr caption becomes a null QString, which
  // makes the check skip the text of edits that FormShow rewrites. "hand" means the control uses
  // the pointing-hand cursor.
  void toolPanelControlsSitAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("hand");
    auto row = [](const char* name, const char* parent, QRect g, const char* caption, bool hand) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << g
                          << QString::fromUtf8(caption) << hand;
    };
    row("Panel19", "ControlBar2", {11, 2, 206, 29}, "", false);
    row("FileToolButton1", "Panel19", {0, 0, 38, 29}, "", true);
    row("bvl1", "Panel19", {38, 0, 7, 29}, "", false);
    row("FileToolButton2", "Panel19", {45, 0, 38, 29}, "", true);
    row("FileToolButton3", "Panel19", {83, 0, 38, 29}, "", true);
    row("FileToolButton4", "Panel19", {121, 0, 38, 29}, "", true);
    row("bvl2", "Panel19", {159, 0, 7, 29}, "", false);
    row("FileToolButton9", "Panel19", {166, 0, 38, 29}, "", true);
    // Label1 spans x 12 to 180, and edtMaxMB (x 88, width 57) sits over the run of spaces in its
    // text. theMegabyteUnitShowsBesideTheSizeEdit checks that "MB" lands right of the edit.
    row("Label1", "Lgxxtool", {12, 8, 168, 12}, "查找文件大于           MB   ", false);
    row("edtMaxMB", "Lgxxtool", {88, 5, 57, 20}, "1024", false);
    row("LabelExclude", "Lgxxtool", {180, 8, 26, 12}, "排除", false);
    row("edtExclude", "Lgxxtool", {208, 5, 116, 20}, "", false);
    row("Label2", "Lgxxtool", {334, 8, 66, 12}, "查找目录 ：", false);
    // No caption: by this point FormShow has replaced the description's "D:\\" with the program
    // folder.
    row("EditFilePath", "Lgxxtool", {402, 5, 239, 20}, nullptr, false);
    row("BtnFindMaxFile", "Lgxxtool", {658, 2, 65, 26}, "开始查找", true);
    row("btnStop", "Lgxxtool", {730, 2, 65, 26}, "停止查找", true);
    row("spSkinButton1", "Lgxxtool", {804, 2, 65, 24}, "查看目录", false);
    row("spSkinStdLabel2", "spSkinPanel2", {12, 8, 186, 12}, "用于分析没有后缀名的图片类型   ", false);
    row("spSkinStdLabel1", "spSkinPanel2", {183, 8, 66, 12}, "查找目录 ：", false);
    row("PicDirectorPath", "spSkinPanel2", {251, 5, 452, 20}, nullptr, false);
    row("btnFindPicType", "spSkinPanel2", {707, 4, 63, 20}, "开始分析", true);
    row("spSkinButton2", "spSkinPanel2", {777, 4, 75, 20}, "查看文件", false);
    row("btnBatchRename", "spSkinPanel3", {586, 3, 139, 24}, "修改修复后缀名", true);
    row("IEBrowser", "spSkinGroupBox2", {8, 24, 121, 25}, "Internet Explorer", false);
    row("edtIECachePath", "spSkinGroupBox2", {129, 28, 593, 20}, nullptr, false);
    row("ChromeBrowser", "spSkinGroupBox2", {8, 56, 121, 25}, "Chrome浏览器", false);
    row("edtChrome", "spSkinGroupBox2", {129, 60, 593, 20}, nullptr, false);
    row("btnDeleteCacheFile", "spSkinGroupBox2", {269, 98, 82, 22}, "删除", false);
    row("btnOpenFile", "spSkinGroupBox2", {400, 97, 72, 24}, "查看文件", false);
  }

  // Row data come from toolPanelControlsSitAtTheirPlaces_data; each row builds a fresh window.
  void toolPanelControlsSitAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, hand);
    Window w;
    w.Show();
    // Making each of the first four tabs current once applies each page's layout before geometry
    // is read; the About tab holds none of these controls.
    for (int tab = 0; tab < 4; ++tab) w.form->PageControl1->setCurrentIndex(tab);
    QWidget* control = w.form->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    // Enlarged, every place is checked again: the edits take the width gained, the buttons right
    // of them move by as much, the rest stays where it is.
    w.form->resize(w.form->width() + 300, w.form->height() + 200);
    // Pages hidden during the resize are laid out again only once they become current, so the tabs
    // are visited again.
    for (int tab = 0; tab < 4; ++tab) w.form->PageControl1->setCurrentIndex(tab);
    const QStringList widening{"EditFilePath", "PicDirectorPath", "edtIECachePath", "edtChrome"};
    const QStringList moving{"BtnFindMaxFile", "btnStop", "spSkinButton1", "btnFindPicType", "spSkinButton2"};
    QRect enlarged = geometry;
    if (widening.contains(name)) enlarged.setWidth(geometry.width() + 300);
    if (moving.contains(name)) enlarged.translate(300, 0);
    QCOMPARE(control->geometry(), enlarged);
    // At most one of the three casts matches a given control; panels and bevels match none, so
    // their caption is not checked.
    if (!caption.isNull()) {
      if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
      if (auto* edit = qobject_cast<QLineEdit*>(control)) QCOMPARE(edit->text(), caption);
      if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
    }
    // Compared as a bool, so a false row also fails if the control unexpectedly has the hand
    // cursor.
    QCOMPARE(control->cursor().shape() == Qt::PointingHandCursor, hand);
  }

  // Each panel keeps a fixed height; panelHeights checks it before and after a resize.
  void panelHeights_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("height");
    QTest::newRow("ControlBar2") << "ControlBar2" << 33;
    QTest::newRow("Lgxxtool") << "Lgxxtool" << 33;
    QTest::newRow("spSkinPanel2") << "spSkinPanel2" << 33;
    QTest::newRow("Panel130") << "Panel130" << 20;
    QTest::newRow("spSkinPanel1") << "spSkinPanel1" << 20;
    QTest::newRow("spSkinPanel3") << "spSkinPanel3" << 30;
    QTest::newRow("spSkinGroupBox2") << "spSkinGroupBox2" << 154;
    QTest::newRow("spSkinPanel5") << "spSkinPanel5" << 25;
  }

  void panelHeights() {
    QFETCH(QString, name);
    QFETCH(int, height);
    Window w;
    w.Show();
    for (int tab = 0; tab < 4; ++tab) w.form->PageControl1->setCurrentIndex(tab);
    auto* panel = w.form->findChild<QWidget*>(name);
    QVERIFY(panel);
    QCOMPARE(panel->height(), height);
    // processEvents lets the layout requests posted by the resize run before the height is read
    // again.
    w.form->resize(w.form->width() + 200, w.form->height() + 150);
    QCoreApplication::processEvents();
    QCOMPARE(panel->height(), height);
  }

  // The glyph is stored as int so the data column needs only a built-in metatype; the test casts
  // it back to icons::Glyph.
  void toolButtonsCarryHintsAndGlyphs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("glyph");
    QTest::newRow("up") << "FileToolButton1" << U("向上") << int(icons::Glyph::Up);
    QTest::newRow("copy") << "FileToolButton2" << U("复制") << int(icons::Glyph::Copy);
    QTest::newRow("paste") << "FileToolButton3" << U("粘贴") << int(icons::Glyph::Paste);
    QTest::newRow("delete") << "FileToolButton4" << U("删除") << int(icons::Glyph::Delete);
    QTest::newRow("refresh") << "FileToolButton9" << U("刷新") << int(icons::Glyph::Refresh);
  }

  // The window is not shown; buttons get their tooltip, style and icon at construction.
  void toolButtonsCarryHintsAndGlyphs() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QFETCH(int, glyph);
    Window w;
    auto* button = w.form->findChild<QToolButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), hint);
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(button->iconSize(), QSize(21, 21));
    // Its own glyph, the normal and the greyed picture alike.
    const QIcon own = icons::ToolGlyph(static_cast<icons::Glyph>(glyph));
    // Both modes are compared, so a button that only matched the normal picture, with a different
    // greyed one, would fail.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
      // pixmap(21, mode) asks for a 21×21 image, matching the button's icon size.
      const QImage shown = button->icon().pixmap(21, mode).toImage();
      QVERIFY(!shown.isNull());
      QCOMPARE(shown, own.pixmap(21, mode).toImage());
    }
  }

  // ListView1 allows selecting several rows with no checkboxes; the other two select a single row
  // and show checkboxes.
  void listsHaveTheirColumnsAndSelectionModes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<bool>("severalRows");
    QTest::addColumn<bool>("checkBoxes");
    QTest::newRow("ListView1") << "ListView1" << QStringList{U("名称"), U("大小(字节)"), U("修改日期")}
                               << QList<int>{180, 120, 190} << true << false;
    QTest::newRow("MaxFilelist") << "MaxFilelist"
                                 << QStringList{U("名称"), U("大小(MB)"), U("时间"), U("路径")}
                                 << QList<int>{150, 60, 100, 700} << false << true;
    QTest::newRow("PicFileListView") << "PicFileListView"
                                     << QStringList{U("名称"), U("大小(字节)"), U("时间"), U("类型"),
                                                    U("路径")}
                                     << QList<int>{200, 76, 105, 60, 400} << false << true;
  }

  void listsHaveTheirColumnsAndSelectionModes() {
    QFETCH(QString, name);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, widths);
    QFETCH(bool, severalRows);
    QFETCH(bool, checkBoxes);
    Window w;
    auto* view = w.form->findChild<QTableView*>(name);
    QVERIFY(view);
    // qobject_cast yields null unless the view's model is a RowModel, so the QVERIFY also checks
    // the model type.
    auto* model = qobject_cast<RowModel*>(view->model());
    QVERIFY(model);
    QCOMPARE(model->columnCount(), headers.size());
    for (int c = 0; c < headers.size(); ++c) {
      QCOMPARE(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headers[c]);
      QCOMPARE(view->horizontalHeader()->sectionSize(c), widths[c]);
    }
    QVERIFY(view->showGrid());
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view->selectionMode(),
             severalRows ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    // flags needs a valid index, so one row is loaded first; the first column's flags then show
    // whether rows are checkable.
    model->Reset({Row{QStringLiteral("a"), {QStringLiteral("1")}, 5, false, QStringLiteral("a")}});
    QCOMPARE(bool(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable), checkBoxes);
  }

  // Widening by 200 must go entirely to ListView1 and ZhuanTai. The side panel keeps 241,
  // SXxianshi keeps 119, ControlBar2 keeps 33 high and Panel19 stays at (11, 2).
  void enlargingWidensListsAndStatusButKeepsTheSidePanel() {
    Window w;
    w.Show();
    w.form->PageControl1->setCurrentIndex(0);
    QCoreApplication::processEvents();
    const int sideWidth = w.form->ExPanel1->width();
    QCOMPARE(sideWidth, 241);
    const int listWidth = w.form->ListView1->width();
    const int statusWidth = w.form->ZhuanTai->width();
    w.form->resize(w.form->width() + 200, w.form->height() + 100);
    QCoreApplication::processEvents();
    QCOMPARE(w.form->ExPanel1->width(), sideWidth);
    QCOMPARE(w.form->ListView1->width(), listWidth + 200);
    QCOMPARE(w.form->ZhuanTai->width(), statusWidth + 200);
    QCOMPARE(w.form->SXxianshi->width(), 119);
    QCOMPARE(w.form->ControlBar2->height(), 33);
    QCOMPARE(w.form->Panel19->pos(), QPoint(11, 2));
    QCOMPARE(w.form->PageControl1->size(), QSize(977 + 200, 428 + 100));
  }

  // setSizes asks for a zero-width side panel, yet it ends up 10 wide: the splitter keeps a
  // minimum of 10 for ExPanel1.
  void splitterKeepsTheSidePanelAtLeastTenWide() {
    Window w;
    w.Show();
    w.form->PageControl1->setCurrentIndex(0);
    QSplitter* splitter = w.form->Splitter1;
    QCOMPARE(splitter->handleWidth(), 10);
    QCOMPARE(splitter->indexOf(w.form->ExPanel1), 0);
    QCOMPARE(splitter->indexOf(w.form->Panel300), 1);
    splitter->setSizes({0, 2000});
    QCoreApplication::processEvents();
    QCOMPARE(w.form->ExPanel1->width(), 10);
  }

  // Rolling narrows the panel to kRolledWidth and gives the freed width to Panel300: it grows by
  // panelWidth − kRolledWidth. Unrolling restores the exact former width.
  void sidePanelRollsSidewaysAndBack() {
    Window w;
    w.Show();
    w.form->PageControl1->setCurrentIndex(0);
    QCoreApplication::processEvents();
    SidePanel* panel = w.form->ExPanel1;
    QCOMPARE(panel->Caption(), U("文件目录浏览"));
    QCOMPARE(panel->CaptionBar()->height(), 21);
    QVERIFY(!panel->IsRolledUp());
    const int panelWidth = panel->width();
    const int rightWidth = w.form->Panel300->width();
    QTest::mouseClick(panel->RollButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(panel->IsRolledUp());
    QCOMPARE(panel->width(), SidePanel::kRolledWidth);
    QVERIFY(!w.form->TreeView1->isVisible());
    // The caption bar must move to the top of the rolled panel (y of at most 1) while the roll
    // button stays visible.
    QVERIFY(panel->CaptionBar()->y() <= 1);
    QVERIFY(panel->RollButton()->isVisible());
    QCOMPARE(w.form->Panel300->width(), rightWidth + panelWidth - SidePanel::kRolledWidth);
    QTest::mouseClick(panel->RollButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!panel->IsRolledUp());
    QCOMPARE(panel->width(), panelWidth);
    QVERIFY(w.form->TreeView1->isVisible());
  }

  // Rolling up leaves only the caption bar and border, so the height becomes kCaptionHeight +
  // kBorder and the width is unchanged. Rolling back restores the full former size.
  void frameRollsUpToItsCaptionBarAndBack() {
    Window w;
    w.Show();
    auto* frame = w.form->findChild<SkinFrame*>();
    QVERIFY(frame);
    QVERIFY(w.form->windowFlags() & Qt::FramelessWindowHint);
    auto* roll = w.form->findChild<QAbstractButton*>(QStringLiteral("RollUpButton"));
    QVERIFY(roll);
    const QSize before = w.form->size();
    QTest::mouseClick(roll, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(frame->IsRolledUp());
    QVERIFY(!w.form->PageControl1->isVisible());
    QCOMPARE(w.form->height(), SkinFrame::kCaptionHeight + SkinFrame::kBorder);
    QCOMPARE(w.form->width(), before.width());
    QTest::mouseClick(roll, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!frame->IsRolledUp());
    QCOMPARE(w.form->size(), before);
    QVERIFY(w.form->PageControl1->isVisible());
  }

  // The window title appears in SkinCaptionText. The system menu must hold exactly these four
  // actions in this order; separators are skipped when listing them.
  void captionBarCarriesTheCaptionAndItsButtons() {
    Window w;
    w.Show();
    auto* text = w.form->findChild<QLabel*>(QStringLiteral("SkinCaptionText"));
    QVERIFY(text);
    QCOMPARE(text->text(), U("Zelvo电脑文件管理辅助V1.0"));
    for (const char* name :
         {"SystemMenuButton", "RollUpButton", "MinimizeButton", "MaximizeButton", "CloseButton"})
      QVERIFY2(w.form->findChild<QAbstractButton*>(QString::fromLatin1(name)), name);
    auto* frame = w.form->findChild<SkinFrame*>();
    QStringList actions;
    for (QAction* a : frame->SystemMenu()->actions())
      if (!a->isSeparator()) actions << a->objectName();
    QCOMPARE(actions, (QStringList{"RestoreAction", "MinimizeAction", "MaximizeAction", "CloseAction"}));
  }

  // QFontInfo gives the family actually resolved, which must be one that supports Simplified
  // Chinese. Every sample character must also have a glyph in it.
  void captionsUseAFontWithChineseGlyphs() {
    Window w;
    w.Show();
    const QFont font = w.form->ZhuanTai->font();
    QCOMPARE(font.pixelSize(), 12);
    QVERIFY(QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(QFontInfo(font).family()));
    const QFontMetrics metrics(font);
    for (const QChar c : U("文件管理器状态栏我的电脑")) QVERIFY(metrics.inFontUcs4(c.unicode()));
    QCOMPARE(w.form->PageControl1->tabBar()->font().pixelSize(), 12);
    QCOMPARE(w.form->TreeView1->font().pixelSize(), 12);
    QCOMPARE(w.form->ListView1->font().pixelSize(), 12);
  }

  // unitLeft is Label1.x plus the advance of the text before "MB". From the description geometry,
  // edtMaxMB's right() is 88 + 57 − 1 = 144 and LabelExclude starts at 180, so "MB" must start at
  // 144 or later and end by 180.
  void theMegabyteUnitShowsBesideTheSizeEdit() {
    Window w;
    w.Show();
    w.form->PageControl1->setCurrentIndex(1);
    const QFontMetrics metrics(w.form->Label1->font());
    const QString text = w.form->Label1->text();
    const int unitLeft =
        w.form->Label1->x() + metrics.horizontalAdvance(text.left(text.indexOf(QStringLiteral("MB"))));
    QVERIFY2(unitLeft >= w.form->edtMaxMB->geometry().right(), qPrintable(QString::number(unitLeft)));
    QVERIFY(unitLeft + metrics.horizontalAdvance(QStringLiteral("MB")) <= w.form->LabelExclude->x());
  }

  // A number where FormShow expects text throws inside the show handler, and the guard turns it
  // into a single error box.
  void errorEscapingAHandlerReachesTheErrorBox() {
    Window w;
    // A "Cache" value that is not text makes FormShow fail at its first step.
    w.world.registry.WriteNumber(kShellFolders, "Cache", 7);
    w.Show();
    QCOMPARE(w.world.dialogs.shown.size(), std::size_t(1));
    const auto& box = w.world.dialogs.shown[0];
    QCOMPARE(box.kind, std::string("error"));
    QCOMPARE(box.caption, std::string("Zelvo文件管理辅助V1.0"));
    // The message ends in "'", which sorts before ".": no full stop is added.
    QCOMPARE(QString::fromStdString(box.text), QStringLiteral("Invalid data type for 'Cache'"));
    // The window goes on working.
    w.form->spSkinButton3->click();
    QCOMPARE(w.world.shell.opened.size(), std::size_t(1));
  }

  // The rows show the rule: a full stop is appended only when the last byte sorts after '.'
  // (0x2E). For example, '/' (0x2F) gets one, while '-' (0x2D), '!' and '\'' do not. Chinese text
  // ends in a UTF-8 continuation byte of 0x80 or more, so it always gets one. An empty message has
  // no last byte and stays empty.
  void errorBoxAppendsAFullStopAfterLaterBytes_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Stream read error"
                            << "Stream read error.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation mark") << "Oops!"
                                      << "Oops!";
    QTest::newRow("hyphen sorts before") << "a -"
                                         << "a -";
    QTest::newRow("slash sorts after") << "a/"
                                       << "a/.";
    QTest::newRow("digit") << "'x' is not a valid integer value 1"
                           << "'x' is not a valid integer value 1.";
    QTest::newRow("quote sorts before") << "value 'abc'"
                                        << "value 'abc'";
    QTest::newRow("chinese") << U("文件列表读取出错") << U("文件列表读取出错.");
    QTest::newRow("chinese exclamation") << U("出错了！") << U("出错了！.");
    QTest::newRow("empty") << ""
                           << "";
  }

  // Row data come from errorBoxAppendsAFullStopAfterLaterBytes_data.
  void errorBoxAppendsAFullStopAfterLaterBytes() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    Window w;
    // Through the guard every handler is connected with.
    w.form->Guard(ThrowingHandler{message.toStdString()});
    QCOMPARE(w.world.dialogs.shown.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(w.world.dialogs.shown[0].text), shown);
    // The caption equals kApplicationTitle, the same text errorEscapingAHandlerReachesTheErrorBox
    // compares against; it differs from the window title.
    QCOMPARE(w.world.dialogs.shown[0].caption, std::string(kApplicationTitle));
    QCOMPARE(w.world.dialogs.shown[0].kind, std::string("error"));
  }

  // Uses the real QtDialogs rather than the fake, to check the box QMessageBox actually builds.
  void theRealErrorBoxHasAnErrorIconAndOneOkButton() {
    Window w;
    w.Show();
    QtDialogs dialogs;
    dialogs.SetOwner(w.form.get());
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    bool seen = false;
    // The zero-delay timer fires inside the modal loop that ShowError enters. It records the box
    // and then clicks Ok, which lets ShowError return. If no modal QMessageBox is active, seen
    // stays false and the test fails.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen = true;
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->buttons();
      box->button(QMessageBox::Ok)->click();
    });
    // The text already ends in a full stop; ShowError is expected to show it unchanged.
    dialogs.ShowError("Stream read error.", kApplicationTitle);
    QVERIFY(seen);
    QCOMPARE(title, U("Zelvo文件管理辅助V1.0"));
    QCOMPARE(text, QStringLiteral("Stream read error."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons.size(), 1);
  }

  void aRightClickSelectsTheNodeUnderTheMouse() {
    Window w;
    w.Show();
    w.form->PageControl1->setCurrentIndex(0);
    QTreeWidget* tree = w.form->TreeView1;
    QTreeWidgetItem* computer = tree->topLevelItem(0);
    QVERIFY(tree->currentItem() != computer);
    const QRect rect = tree->visualItemRect(computer);
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, rect.center());
    QCOMPARE(tree->currentItem(), computer);
  }

  // A left click must open exactly one address through the shell fake, without any dialog
  // appearing.
  void aboutButtonOpensTheHomePageThroughTheShell() {
    Window w;
    w.Show();
    QPushButton* button = w.form->spSkinButton3;
    QVERIFY(button->text().contains(QStringLiteral("@example.com")));
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(button->parentWidget(), w.form->spSkinPanel5);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(w.world.shell.opened, (std::vector<std::string>{"https://www.example.com/?zlvfilemanager"}));
    QVERIFY(w.world.dialogs.shown.empty());
  }

  // After visiting every tab except About, the browser object must still not exist and no URL must
  // have been requested.
  void aboutBrowserIsNotMadeBeforeTheTabIsChosen() {
    Window w;
    w.Show();
    for (int tab : {0, 1, 2, 3}) w.form->PageControl1->setCurrentIndex(tab);
    QVERIFY(w.form->wb1->Browser() == nullptr);
    QVERIFY(w.form->wb1->RequestedUrl().isEmpty());
  }
};

}  // namespace zelvo

// main is written by hand instead of with a QTest macro, so the attribute can be set before the
// QApplication exists. Qt honours AA_ShareOpenGLContexts only if it is set before the application
// object is created.
int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  zelvo::MainWindowTest test;
  // qExec runs every private slot of the test object, with the given command-line arguments.
  return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"
