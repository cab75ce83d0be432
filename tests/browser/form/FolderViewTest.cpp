// The folder view of the file-manager tab on a real temporary tree: listing drive and folder
// nodes, the status line, double clicks, the up and refresh buttons, the tree's single-expand
// behaviour and node pictures.
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/Icons.h"
#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/TreeNodes.h"
#include "app/UnitMain.h"
#include "browser/ScanLine.h"
#include "platform/Fs.h"
#include "support/FakeServices.h"
#include "support/FormProbe.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

// 2012-03-05 09:07 UTC.
constexpr int64_t kTime = 1330938420;

QString Status(int rows, const std::string& path) {
  return QString::number(rows) + QString::fromUtf8("个对象    当前路径：") + ToQ(path);
}

// A window over fake services whose only drive is a temporary folder laid out as:
//   Photos/2012/       Photos/2012/img.jpg     Photos/cover.bmp
//   Empty/             notes.txt (5 bytes)     setup.exe (1,500 bytes)
struct Window {
  test::TempDir dir;
  test::FakeWorld world;
  std::unique_ptr<TFormMain> form;

  Window() {
    test::WriteFile(dir / "Photos/2012/img.jpg", "jpeg");
    test::WriteFile(dir / "Photos/cover.bmp", "bm");
    test::MakeDirs(dir / "Empty");
    test::WriteFile(dir / "notes.txt", "hello");
    test::WriteFile(dir / "setup.exe", std::string(1500, 'x'));
    for (const char* entry : {"Photos", "Empty", "notes.txt", "setup.exe"})
      test::SetMTime(dir / entry, kTime);
    world.volumes.drives = {{dir.Path(), true, DriveType::Fixed}};
    form = std::make_unique<TFormMain>(world.services());
    form->show();
  }

  QTreeWidget* Tree() const { return form->TreeView1; }
  QTreeWidgetItem* Computer() const { return Tree()->topLevelItem(0); }
  QTreeWidgetItem* Drive() const {
    for (int i = 0; i < Computer()->childCount(); ++i)
      if (Computer()->child(i)->text(0) == ToQ(dir.Path())) return Computer()->child(i);
    return nullptr;
  }
  static QTreeWidgetItem* Child(QTreeWidgetItem* node, const QString& text) {
    for (int i = 0; node && i < node->childCount(); ++i)
      if (node->child(i)->text(0) == text) return node->child(i);
    return nullptr;
  }
  void Select(QTreeWidgetItem* node) { Tree()->setCurrentItem(node); }
  void SelectDrive() {
    Select(Computer());
    Select(Drive());
  }

  const RowModel& Rows() const { return *form->ListView1Rows; }
  QStringList Captions() const {
    QStringList names;
    for (const Row& r : Rows().Rows()) names << r.caption;
    return names;
  }
  int RowOf(const QString& caption) const {
    for (int i = 0; i < Rows().rowCount(); ++i)
      if (Rows().At(i).caption == caption) return i;
    return -1;
  }
  void SelectRow(int row) {
    form->ListView1->selectionModel()->select(
        Rows().index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  QString StatusText() const { return form->ZhuanTai->text(); }
  // The window active and the list holding the keyboard focus, as after a click into it.
  void Focus() {
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    form->ListView1->setFocus();
  }
  void MakeCurrent(int row) {
    form->ListView1->selectionModel()->setCurrentIndex(
        Rows().index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // The editor of a name being edited in place, or null.
  QLineEdit* Editor() const { return form->ListView1->viewport()->findChild<QLineEdit*>(); }
  std::string& ListedFolder() { return FormProbe::ListedFolder(*form); }
  QTreeWidgetItem* ListedNode() { return FormProbe::ListedNode(*form); }
};

// A key pressed in `widget` itself, wherever the window's focus is, and what it queued done.
void Press(QWidget* widget, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  // The item view ends an edit through a queued call, and the window renames after it.
  for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
}

QStringList Texts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions())
    if (!action->isSeparator()) texts << action->text();
  return texts;
}

bool SameIcon(const QIcon& a, const QIcon& b) {
  return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
}

}  // namespace

class FolderViewTest : public QObject {
  Q_OBJECT

 private slots:
  void selectingTheDriveListsItsRoot() {
    Window w;
    w.Select(w.Computer());
    QCOMPARE(FormProbe::LocalListing(*w.form), uint8_t(1));
    QCOMPARE(w.ListedFolder(), std::string());
    QVERIFY(w.Drive());

    w.Select(w.Drive());
    const std::string root = w.dir.Slash();
    QCOMPARE(w.ListedFolder(), root);
    QCOMPARE(w.ListedNode(), w.Drive());
    QCOMPARE(w.StatusText(), Status(4, root));
    QVERIFY(w.form->isEnabled());

    // Folders first, then files; each folder has its node with a "." placeholder below it.
    const std::vector<Row>& rows = w.Rows().Rows();
    QCOMPARE(rows.size(), std::size_t(4));
    QStringList folders{rows[0].caption, rows[1].caption};
    folders.sort();
    QCOMPARE(folders, (QStringList{"Empty", "Photos"}));
    QStringList files{rows[2].caption, rows[3].caption};
    files.sort();
    QCOMPARE(files, (QStringList{"notes.txt", "setup.exe"}));

    const QString time = ToQ(FormatScanTime(kTime));
    struct Expected {
      const char* caption;
      const char* size;
      int icon;
    };
    for (const Expected& e : {Expected{"Photos", " ", 4}, Expected{"Empty", " ", 4},
                              Expected{"notes.txt", "5", 20}, Expected{"setup.exe", "1,500", 11}}) {
      const Row& r = w.Rows().At(w.RowOf(e.caption));
      QCOMPARE(r.subItems, (QStringList{e.size, time}));
      QCOMPARE(r.imageIndex, e.icon);
      QCOMPARE(r.listedName, QString::fromUtf8(e.caption));
    }

    QTreeWidgetItem* drive = w.Drive();
    QCOMPARE(drive->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
      QTreeWidgetItem* folder = drive->child(i);
      QCOMPARE(folder->text(0), rows[i].caption);  // the nodes in the rows' order
      QCOMPARE(tree::ImageIndex(folder), 5);
      QCOMPARE(tree::SelectedIndex(folder), 6);
      QCOMPARE(folder->childCount(), 1);
      QCOMPARE(folder->child(0)->text(0), QStringLiteral("."));
      QCOMPARE(tree::ImageIndex(folder->child(0)), -1);
    }
  }

  void nestedFolderPathAndNames() {
    Window w;
    test::MakeDirs(w.dir / "Photos/2012/我的 相册");
    test::WriteFile(w.dir / "Photos/2012/报告 final.doc", "doc");
    w.SelectDrive();
    QTreeWidgetItem* photos = Window::Child(w.Drive(), "Photos");
    w.Select(photos);
    QCOMPARE(w.ListedFolder(), w.dir.Slash() + "Photos" + kPathSep);
    QTreeWidgetItem* year = Window::Child(photos, "2012");
    QVERIFY(year);
    w.Select(year);
    const std::string path = w.dir.Slash() + "Photos" + kPathSep + "2012" + kPathSep;
    QCOMPARE(w.ListedFolder(), path);
    QCOMPARE(w.ListedNode(), year);
    QCOMPARE(w.Captions(),
             (QStringList{QString::fromUtf8("我的 相册"), "img.jpg", QString::fromUtf8("报告 final.doc")}));
    QCOMPARE(w.Rows().At(1).imageIndex, 15);
    QCOMPARE(w.Rows().At(2).imageIndex, 9);
    QCOMPARE(w.StatusText(), Status(3, path));
    QVERIFY(Window::Child(year, QString::fromUtf8("我的 相册")));
  }

  // While the folder is read the window answers, the status line says what goes on, and the
  // file pane takes no input: a click on another node then starts no second listing.
  void theFilePaneTakesNoInputDuringTheListing() {
    Window w;
    w.Select(w.Computer());
    bool seen = false;
    bool enabledDuringRead = false;
    QString statusDuringRead;
    QTimer::singleShot(0, w.form.get(), [&] {
      seen = true;
      enabledDuringRead = w.form->isEnabled();
      statusDuringRead = w.StatusText();
      QTreeWidget* tree = w.Tree();
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(w.Computer()).center());
    });
    w.Select(w.Drive());
    QVERIFY(seen);
    QVERIFY(enabledDuringRead);
    QCOMPARE(statusDuringRead, QString::fromUtf8("文件列表读取中..."));
    QCOMPARE(w.ListedFolder(), w.dir.Slash());
    QCOMPARE(w.Tree()->currentItem(), w.Drive());
    QVERIFY(w.form->isEnabled());
  }

  // Esc stops a listing part way: the rows read so far are shown under that folder, the status
  // says that the listing is not whole, and listing the folder again shows all of it.
  void escStopsAListingPartWay() {
#ifdef _WIN32
    QSKIP("making a folder of 20,000 files takes minutes under Wine; the stop is tested natively");
#endif
    Window w;
    constexpr int kFiles = 20000;
    test::MakeDirs(w.dir / "Big");
    for (int i = 0; i < kFiles; ++i) test::WriteFile(w.dir / ("Big/f" + std::to_string(i)), "");
    w.SelectDrive();
    QTreeWidgetItem* big = Window::Child(w.Drive(), "Big");
    QVERIFY(big);
    QTimer::singleShot(0, w.form.get(), [&] { QTest::keyClick(w.form.get(), Qt::Key_Escape); });
    w.Select(big);
    const std::string path = w.dir.Slash() + "Big" + kPathSep;
    QCOMPARE(w.ListedFolder(), path);
    QVERIFY(w.Rows().rowCount() < kFiles);
    QCOMPARE(w.StatusText(),
             QString::fromUtf8("文件列表读取已取消：已列出 %1 个对象，其余未列出    当前路径：%2")
                 .arg(w.Rows().rowCount())
                 .arg(ToQ(path)));
    QVERIFY(!w.form->btnCancelWork->isVisible());
    w.form->FileToolButton9Click();  // refresh
    QCOMPARE(w.Rows().rowCount(), kFiles);
    QCOMPARE(w.StatusText(), Status(kFiles, path));
  }

  void emptyFolderEmptiesTheListAndSaysSo() {
    Window w;
    w.SelectDrive();
    QTreeWidgetItem* empty = Window::Child(w.Drive(), "Empty");
    QCOMPARE(empty->childCount(), 1);
    w.Select(empty);
    QCOMPARE(w.Rows().rowCount(), 0);
    QCOMPARE(w.StatusText(), Status(0, w.dir.Slash() + "Empty" + kPathSep));
    QCOMPARE(w.ListedFolder(), w.dir.Slash() + "Empty" + kPathSep);
    QCOMPARE(w.ListedNode(), empty);
    // No children left: the node shows no expand button.
    QCOMPARE(empty->childCount(), 0);
    QVERIFY(w.form->isEnabled());
  }

  void folderThatVanishedListsNothing() {
    Window w;
    w.SelectDrive();
    test::RemoveTree(w.dir / "Photos");
    QTreeWidgetItem* photos = Window::Child(w.Drive(), "Photos");
    w.Select(photos);
    QCOMPARE(w.Rows().rowCount(), 0);
    QCOMPARE(photos->childCount(), 0);
    QVERIFY(w.form->isEnabled());
    // The status line names the folder that is gone, not the count of the one listed before.
    QCOMPARE(w.StatusText(),
             QString::fromUtf8("文件夹已不存在    当前路径：") + ToQ(w.dir.Slash() + "Photos" + kPathSep));
  }

#ifndef _WIN32
  // A link to a folder is listed as a folder and can be gone into like one.
  void folderLinkOpensLikeAFolder() {
    Window w;
    QVERIFY(fs::CreateSymlink(w.dir / "Photos", w.dir / "Shortcut", true));
    w.SelectDrive();
    const int row = w.RowOf("Shortcut");
    QVERIFY(row >= 0 && row < 3);
    QCOMPARE(w.Rows().At(row).imageIndex, 4);
    w.SelectRow(row);
    w.form->ListView1DblClick();
    QCOMPARE(w.Tree()->currentItem()->text(0), QStringLiteral("Shortcut"));
    QCOMPARE(w.ListedFolder(), w.dir.Slash() + "Shortcut" + kPathSep);
    QCOMPARE(w.Captions(), (QStringList{"2012", "cover.bmp"}));
  }
#endif

  void placeholderSelectionChangesNothing() {
    Window w;
    w.SelectDrive();
    const QString status = w.StatusText();
    const QStringList rows = w.Captions();
    QTreeWidgetItem* drive = w.Drive();
    QTreeWidgetItem* placeholder = Window::Child(Window::Child(drive, "Photos"), ".");
    QVERIFY(placeholder);
    w.Select(placeholder);
    QCOMPARE(w.form->TreeView1->currentItem(), placeholder);
    QCOMPARE(w.Captions(), rows);
    QCOMPARE(w.StatusText(), status);
    QCOMPARE(w.ListedFolder(), w.dir.Slash());
    QCOMPARE(w.ListedNode(), drive);
    QVERIFY(w.form->isEnabled());

    // The "Loading..." child of a drive that was never listed, likewise.
    w.Select(w.Computer());
    w.Select(Window::Child(w.Drive(), "Loading..."));
    QCOMPARE(w.ListedFolder(), std::string());
    QCOMPARE(w.Rows().rowCount(), 1);  // the drive row
  }

  void doubleClickOnAFolderRowListsIt() {
    Window w;
    w.SelectDrive();
    w.SelectRow(w.RowOf("Photos"));
    w.form->ListView1DblClick();
    QTreeWidgetItem* photos = Window::Child(w.Drive(), "Photos");
    QVERIFY(w.Drive()->isExpanded());
    QCOMPARE(w.Tree()->currentItem(), photos);
    QCOMPARE(w.ListedFolder(), w.dir.Slash() + "Photos" + kPathSep);
    QCOMPARE(w.Captions(), (QStringList{"2012", "cover.bmp"}));
    QVERIFY(w.world.shell.opened.empty());
  }

  void doubleClickOnADriveRowListsTheDrive() {
    Window w;
    w.Select(w.Computer());
    w.SelectRow(w.RowOf(ToQ(w.dir.Path())));
    w.form->ListView1DblClick();
    QCOMPARE(w.Tree()->currentItem(), w.Drive());
    QCOMPARE(w.ListedFolder(), w.dir.Slash());
    QCOMPARE(w.Rows().rowCount(), 4);
  }

  void doubleClickOpensKnownFileTypesOnly() {
    const struct {
      const char* name;
      bool opened;
    } cases[] = {
        {"setup.exe", true}, {"notes.txt", true},  {"run.bat", true}, {"index.asp", true},
        {"readme", false},   {"page.html", false}, {"a.reg", false},  {"b.psd", false},
    };
    Window w;
    for (const auto& c : cases) test::WriteFile(w.dir / c.name, "x");
    w.SelectDrive();
    for (const auto& c : cases) {
      w.world.shell.opened.clear();
      const int row = w.RowOf(c.name);
      QVERIFY(row >= 0);
      w.SelectRow(row);
      w.form->ListView1DblClick();
      const std::vector<std::string> want =
          c.opened ? std::vector<std::string>{w.dir.Slash() + c.name} : std::vector<std::string>{};
      QCOMPARE(w.world.shell.opened, want);
      // A file row leads nowhere in the tree.
      QCOMPARE(w.Tree()->currentItem(), w.Drive());
    }
  }

  void doubleClickWithoutASelectedRowDoesNothing() {
    Window w;
    w.SelectDrive();
    w.form->ListView1->selectionModel()->clearSelection();
    w.form->ListView1DblClick();
    QCOMPARE(w.Tree()->currentItem(), w.Drive());
    QVERIFY(w.world.shell.opened.empty());
    QVERIFY(w.world.dialogs.shown.empty());
  }

  void upGoesToTheParent() {
    Window w;
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.SelectDrive();
    QTreeWidgetItem* photos = Window::Child(w.Drive(), "Photos");
    w.Select(photos);
    w.Select(Window::Child(photos, "2012"));
    w.form->ListView1->setFocus();

    // From a folder: the parent folder is listed and the tree gets the focus.
    w.form->FileToolButton1Click();
    QCOMPARE(w.Tree()->currentItem(), photos);
    QCOMPARE(w.ListedFolder(), w.dir.Slash() + "Photos" + kPathSep);
    QCOMPARE(w.Captions(), (QStringList{"2012", "cover.bmp"}));
    QVERIFY(w.Tree()->hasFocus());

    w.form->FileToolButton1Click();
    QCOMPARE(w.Tree()->currentItem(), w.Drive());
    QCOMPARE(w.ListedFolder(), w.dir.Slash());

    // From a drive: the drive list, which the status line counts.
    w.form->FileToolButton1Click();
    QCOMPARE(w.Tree()->currentItem(), w.Computer());
    QCOMPARE(w.ListedFolder(), std::string());
    QCOMPARE(w.Captions(), QStringList{ToQ(w.dir.Path())});
    QCOMPARE(w.StatusText(), QString::fromUtf8("1个对象    当前路径：我的电脑"));

    // From the root: only the focus moves.
    w.form->ListView1->setFocus();
    QVERIFY(!w.Tree()->hasFocus());
    const int probes = int(w.world.volumes.probed.size());
    w.form->FileToolButton1Click();
    QCOMPARE(w.Tree()->currentItem(), w.Computer());
    QCOMPARE(int(w.world.volumes.probed.size()), probes);
    QVERIFY(w.Tree()->hasFocus());
  }

  void upWithoutASelectedNodeDoesNothing() {
    Window w;
    w.Tree()->setCurrentItem(nullptr);
    w.form->FileToolButton1Click();
    QCOMPARE(w.Tree()->currentItem(), static_cast<QTreeWidgetItem*>(nullptr));
    QVERIFY(w.world.dialogs.shown.empty());
  }

  void refreshShowsAFileAddedBehindTheProgramsBack() {
    Window w;
    w.SelectDrive();
    QCOMPARE(w.Rows().rowCount(), 4);
    test::WriteFile(w.dir / "added later.txt", "new");
    test::MakeDirs(w.dir / "new folder");
    w.form->FileToolButton9Click();
    QCOMPARE(w.Rows().rowCount(), 6);
    QVERIFY(w.RowOf("added later.txt") >= 2);
    QCOMPARE(w.Rows().At(w.RowOf("added later.txt")).imageIndex, 20);
    QVERIFY(w.RowOf("new folder") < 3);
    QVERIFY(Window::Child(w.Drive(), "new folder"));
    QCOMPARE(w.Drive()->childCount(), 3);  // the nodes of the listing before were replaced
    QCOMPARE(w.StatusText(), Status(6, w.dir.Slash()));
    QCOMPARE(w.Tree()->currentItem(), w.Drive());
  }

  void refreshOfTheDriveListProbesAgain() {
    Window w;
    w.Select(w.Computer());
    const std::size_t probes = w.world.volumes.probed.size();
    w.form->FileToolButton9Click();
    QVERIFY(w.world.volumes.probed.size() > probes);
    QCOMPARE(w.Captions(), QStringList{ToQ(w.dir.Path())});
  }

  void refreshBeforeAnyListingDoesNothing() {
    Window w;
    w.form->FileToolButton9Click();
    QCOMPARE(w.Rows().rowCount(), 0);
    QCOMPARE(w.StatusText(), QString::fromUtf8("状态栏"));
    QCOMPARE(FormProbe::LocalListing(*w.form), uint8_t(0));
  }

  // Selecting a node expands it and collapses the branch of the node that loses the selection;
  // a folder node shows its open picture while it is selected.
  void singleExpandAndNodePictures() {
    Window w;
    w.SelectDrive();
    QTreeWidgetItem* drive = w.Drive();
    QTreeWidgetItem* photos = Window::Child(drive, "Photos");
    QTreeWidgetItem* empty = Window::Child(drive, "Empty");
    QVERIFY(w.Computer()->isExpanded());
    QVERIFY(drive->isExpanded());

    w.Select(photos);
    QVERIFY(photos->isExpanded());
    QVERIFY(drive->isExpanded());
    QVERIFY(SameIcon(photos->icon(0), icons::TreeIcon(6)));

    QTreeWidgetItem* year = Window::Child(photos, "2012");
    w.Select(year);
    QVERIFY(photos->isExpanded());
    QVERIFY(SameIcon(photos->icon(0), icons::TreeIcon(5)));
    QVERIFY(SameIcon(year->icon(0), icons::TreeIcon(6)));

    // A node in another branch: the old branch closes up to the common parent.
    w.Select(empty);
    QVERIFY(!year->isExpanded());
    QVERIFY(!photos->isExpanded());
    QVERIFY(drive->isExpanded());
    QVERIFY(SameIcon(year->icon(0), icons::TreeIcon(5)));
    QVERIFY(SameIcon(empty->icon(0), icons::TreeIcon(6)));

    // Back to the computer: the drive subtrees are rebuilt, collapsed.
    w.Select(w.Computer());
    QVERIFY(w.Computer()->isExpanded());
    QVERIFY(!w.Drive()->isExpanded());
    QCOMPARE(w.Drive()->child(0)->text(0), QStringLiteral("Loading..."));
  }
  // ---- rename, new folder, link marks, menus ----

  // F2 opens the row's name for editing in place; Enter renames the entry, and the row stays
  // selected under its new name.
  void f2RenamesInPlace() {
    Window w;
    w.SelectDrive();
    w.Focus();
    w.MakeCurrent(w.RowOf("notes.txt"));
    QTest::keyClick(w.form->ListView1, Qt::Key_F2);
    QLineEdit* editor = w.Editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("notes.txt"));
    editor->selectAll();
    editor->insert(QString::fromUtf8("新 名字.txt"));
    Press(editor, Qt::Key_Return);
    QCOMPARE(test::ReadFile(w.dir / "新 名字.txt"), std::string("hello"));
    QVERIFY(!fs::Exists(w.dir / "notes.txt"));
    const int row = w.RowOf(QString::fromUtf8("新 名字.txt"));
    QVERIFY(row >= 0);
    QCOMPARE(w.form->ListView1->currentIndex().row(), row);
    QVERIFY(w.form->ListView1->selectionModel()->isRowSelected(row, {}));
    QCOMPARE(w.StatusText(), QString::fromUtf8("已将“notes.txt”重命名为“新 名字.txt”"));
    QVERIFY(w.world.dialogs.shown.empty());
  }

  // A name that is taken or could leave the folder is refused with the reason; nothing changes.
  void renameRefusesWithTheReason() {
    struct Case {
      const char* typed;
      const char* reason;
    };
    for (const Case& c :
         {Case{"setup.exe", "已有同名的文件或文件夹"}, Case{"Photos", "已有同名的文件或文件夹"},
          Case{"", "名称不能为空"}, Case{"..", "名称不能是"}, Case{"x/y.txt", "路径分隔符"}}) {
      Window w;
      w.SelectDrive();
      w.Focus();
      w.MakeCurrent(w.RowOf("notes.txt"));
      w.form->FileRenameClick();
      QLineEdit* editor = w.Editor();
      QVERIFY(editor);
      editor->setText(QString::fromUtf8(c.typed));
      Press(editor, Qt::Key_Return);
      QCOMPARE(test::ReadFile(w.dir / "notes.txt"), std::string("hello"));
      QCOMPARE(test::ReadFile(w.dir / "setup.exe"), std::string(1500, 'x'));
      QCOMPARE(w.world.dialogs.shown.size(), std::size_t(1));
      const QString text = QString::fromStdString(w.world.dialogs.shown[0].text);
      QVERIFY2(text.contains(QString::fromUtf8(c.reason)), qPrintable(text));
      QVERIFY2(text.contains(QString::fromUtf8("无法将“notes.txt”重命名为")), qPrintable(text));
    }
  }

  // Ctrl+Shift+N makes "新建文件夹", then "新建文件夹 (2)", each selected with its name open for
  // editing; Esc keeps the name, Enter takes the typed one.
  void newFolderOpensItsNameForEditing() {
    Window w;
    w.SelectDrive();
    w.Focus();
    QTest::keyClick(w.form->ListView1, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(fs::IsDirectory(w.dir / "新建文件夹"));
    QLineEdit* editor = w.Editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString::fromUtf8("新建文件夹"));
    Press(editor, Qt::Key_Escape);
    QVERIFY(fs::IsDirectory(w.dir / "新建文件夹"));
    QCOMPARE(w.form->ListView1->currentIndex().row(), w.RowOf(QString::fromUtf8("新建文件夹")));

    w.Focus();
    QTest::keyClick(w.form->ListView1, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    editor = w.Editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString::fromUtf8("新建文件夹 (2)"));
    editor->setText(QString::fromUtf8("照片"));
    Press(editor, Qt::Key_Return);
    QVERIFY(fs::IsDirectory(w.dir / "照片"));
    QVERIFY(!fs::Exists(w.dir / "新建文件夹 (2)"));
    // The Enter that ended the edit opened nothing.
    QCOMPARE(w.ListedFolder(), w.dir.Slash());
    QCOMPARE(w.form->ListView1->currentIndex().row(), w.RowOf(QString::fromUtf8("照片")));
    // The tree knows the new folders too.
    QVERIFY(w.RowOf(QString::fromUtf8("照片")) >= 0);
    QVERIFY(Window::Child(w.Drive(), QString::fromUtf8("照片")));
  }

#ifndef _WIN32
  // Links carry the link mark and show their own size; other rows stay as they were.
  void linksAreMarkedAndShowTheirOwnSize() {
    Window w;
    const std::string target = w.dir / "setup.exe";
    QVERIFY(fs::CreateSymlink(target, w.dir / "to-setup.exe", false));
    QVERIFY(fs::CreateSymlink(w.dir / "Photos", w.dir / "to-photos", true));
    w.SelectDrive();
    const Row& file = w.Rows().At(w.RowOf("to-setup.exe"));
    const Row& folder = w.Rows().At(w.RowOf("to-photos"));
    const Row& plain = w.Rows().At(w.RowOf("setup.exe"));
    QVERIFY(file.link);
    QVERIFY(folder.link);
    QVERIFY(!plain.link);
    QCOMPARE(file.subItems[0], QString::number(target.size()));
    QCOMPARE(folder.subItems[0], QString::number((w.dir / "Photos").size()));
    QCOMPARE(plain.subItems[0], QStringLiteral("1,500"));
    QCOMPARE(file.imageIndex, plain.imageIndex);
    QCOMPARE(folder.imageIndex, 4);
    const QModelIndex linkIcon = w.Rows().index(w.RowOf("to-setup.exe"), 0);
    const QModelIndex plainIcon = w.Rows().index(w.RowOf("setup.exe"), 0);
    QVERIFY(!SameIcon(w.Rows().data(linkIcon, Qt::DecorationRole).value<QIcon>(),
                      w.Rows().data(plainIcon, Qt::DecorationRole).value<QIcon>()));
    // A link to a folder still opens like a folder.
    QVERIFY(Window::Child(w.Drive(), "to-photos"));
  }
#endif

  // The empty area of the list and the tree's nodes have menus of what acts on a folder.
  void emptyAreaAndTreeNodesHaveMenus() {
    Window w;
    w.SelectDrive();
    const QPoint below(5, w.form->ListView1->viewport()->height() - 3);
    QVERIFY(!w.form->ListView1->indexAt(below).isValid());
    std::unique_ptr<QMenu> area(w.form->RowMenu(w.form->ListView1, below));
    QVERIFY(area);
    QCOMPARE(Texts(*area),
             (QStringList{QString::fromUtf8("粘贴\tCtrl+V"), QString::fromUtf8("新建文件夹\tCtrl+Shift+N"),
                          QString::fromUtf8("刷新\tF5")}));

    QTreeWidgetItem* photos = Window::Child(w.Drive(), "Photos");
    std::unique_ptr<QMenu> node(w.form->FolderMenu(w.form->TreeView1, w.form->NodeFolder(photos)));
    QVERIFY(Texts(*node).contains(QString::fromUtf8("打开")));
    // New folder from the node's menu: the node's folder is listed and gets it.
    for (QAction* action : node->actions())
      if (action->text().startsWith(QString::fromUtf8("新建文件夹"))) action->trigger();
    QVERIFY(fs::IsDirectory(w.dir / "Photos/新建文件夹"));
    QCOMPARE(w.ListedFolder(), w.dir.Slash() + "Photos" + kPathSep);
  }
};
}  // namespace zelvo

QTEST_MAIN(zelvo::FolderViewTest)
#include "FolderViewTest.moc"
