// The lists, keys and menus of the window on real temporary trees: sorting by a header click,
// the selection kept across a refresh, the keys of the file pane and the tree, the context menus
// of the rows, starting on a folder, the tree's highlight, and the smallest window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "platform/Fs.h"
#include "support/EnvVar.h"
#include "support/FakeServices.h"
#include "support/FormProbe.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;
using test::WriteFile;

// A window over fake services whose only drive is a temporary folder holding:
//   docs/            docs/a.txt    docs/inner/      zeta/
//   small.txt (9 KB, newest)       big.bin (10 MB, oldest)    mid.dat (500 KB)
struct Window {
  // The only drive's root: every expected path is built from it, and listing the drive itself
  // gives dir.Slash(), the path with its trailing separator.
  TempDir dir;
  // The home trash of this window's moves to the trash: never the user's own.
  TempDir home;
  // Declared before world and form, so the variable is already set when the window is made, and
  // since members are destroyed in reverse order, the form goes before it.
  test::EnvVar data{"XDG_DATA_HOME", home / "data"};
  // Records what the window asks of the system instead of doing it: the tests read
  // world.shell.opened for opened paths and world.dialogs.shown for questions asked.
  test::FakeWorld world;
  // Built only in the constructor, after the tree and the drive list exist, so the window's first
  // listing already sees them.
  std::unique_ptr<TFormMain> form;

  Window() {
    WriteFile(dir / "docs/a.txt", "a");
    test::MakeDirs(dir / "docs/inner");
    test::MakeDirs(dir / "zeta");
    WriteFile(dir / "small.txt", std::string(9 * 1024, 's'));
    // A sparse file has its full reported size without writing its data, and the size column sorts
    // by that reported size.
    test::MakeSparseFile(dir / "big.bin", 10 * 1024 * 1024);
    test::MakeSparseFile(dir / "mid.dat", 500 * 1024);
    // The times make oldest-first big.bin, mid.dat, small.txt, the reverse of smallest-first
    // (small.txt 9 KB, mid.dat 500 KB, big.bin 10 MB), so a size sort and a time sort give
    // different orders.
    test::SetMTime(dir / "big.bin", 1000000000);
    test::SetMTime(dir / "mid.dat", 1300000000);
    test::SetMTime(dir / "small.txt", 1600000000);
    // The temporary folder is the window's only drive, so the tree's single top node stands for
    // it.
    world.volumes.drives = {{dir.Path(), true, DriveType::Fixed}};
    form = std::make_unique<TFormMain>(world.services());
    form->show();
  }

  // Returns the form's own string, trailing separator included, as the comparisons with
  // dir.Slash() and kPathSep show.
  std::string& ListedFolder() { return FormProbe::ListedFolder(*form); }
  // Names in the model's current order, so after a header click this is the sorted order.
  QStringList Names() const {
    QStringList names;
    for (const Row& r : form->ListView1Rows->Rows()) names << r.listedName;
    return names;
  }
  // Matches listedName or caption because the large-file rows are listed under a full path but
  // captioned with the bare name; gives -1 when no row matches.
  int RowOf(QTableView* view, const QString& name) const {
    const auto* rows = static_cast<const RowModel*>(view->model());
    for (int i = 0; i < rows->rowCount(); ++i)
      if (rows->At(i).listedName == name || rows->At(i).caption == name) return i;
    return -1;
  }
  // Clears first so only the named rows end up selected, each as a whole row.
  void Select(const QStringList& names) {
    form->ListView1->clearSelection();
    for (const QString& name : names)
      form->ListView1->selectionModel()->select(form->ListView1Rows->index(RowOf(form->ListView1, name), 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Returned in the model's row order, not in the order the rows were selected.
  QStringList Selected() const {
    QStringList names;
    for (int i = 0; i < form->ListView1Rows->rowCount(); ++i)
      if (form->ListView1->selectionModel()->isRowSelected(i, {}))
        names << form->ListView1Rows->At(i).listedName;
    return names;
  }
  // Clicks the middle of the section in the header's viewport; sectionViewportPosition allows for
  // horizontal scrolling. A section at 100 px and 80 px wide is clicked at x = 140.
  void ClickHeader(QTableView* view, int column) {
    QHeaderView* header = view->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }
  // The point of a row in a list's viewport.
  static QPoint RowPoint(QTableView* view, int row) {
    // The centre of the row's first-column cell, where a right click lands on that row.
    return view->visualRect(view->model()->index(row, 0)).center();
  }
};

}  // namespace

// Each slot builds its own Window, so temporary trees, fake services and the clipboard list never
// carry over between tests.
class ListsAndKeysTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- sorting ----

  // A header click sorts, a second reverses; sizes sort as numbers and times as times, and
  // folders stay first either way.
  void headerClicksSortTheFilePane_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("expected");
    // Folders come first and files follow by name: docs, zeta, then big.bin, mid.dat, small.txt.
    QTest::newRow("name") << 0 << 1 << QStringList{"docs", "zeta", "big.bin", "mid.dat", "small.txt"};
    QTest::newRow("name reversed") << 0 << 2
                                   << QStringList{"zeta", "docs", "small.txt", "mid.dat", "big.bin"};
    // Smallest first among the files: small.txt (9 KB), mid.dat (500 KB), big.bin (10 MB).
    QTest::newRow("size") << 1 << 1 << QStringList{"docs", "zeta", "small.txt", "mid.dat", "big.bin"};
    // Only the files reverse here, while name reversed swaps the folders too; the folders stay
    // ahead of the files either way.
    QTest::newRow("size reversed") << 1 << 2
                                   << QStringList{"docs", "zeta", "big.bin", "mid.dat", "small.txt"};
    // Only the files are listed, because the folders' times are those of the run and the test
    // drops them.
    QTest::newRow("time") << 2 << 1 << QStringList{"big.bin", "mid.dat", "small.txt"};
    QTest::newRow("time reversed") << 2 << 2 << QStringList{"small.txt", "mid.dat", "big.bin"};
  }
  void headerClicksSortTheFilePane() {
    QFETCH(int, column);
    QFETCH(int, clicks);
    QFETCH(QStringList, expected);
    Window w;
    // Asked without a separator, the listed folder still ends with one.
    w.form->ShowFolder(w.dir.Path());
    QCOMPARE(w.ListedFolder(), w.dir.Slash());
    for (int i = 0; i < clicks; ++i) w.ClickHeader(w.form->ListView1, column);
    QStringList names = w.Names();
    // A time sort still puts both folders first, whatever their times; only after that check are
    // the two leading names dropped.
    if (column == 2) {
      // The folders' times are those of the test run: only the files' order is compared.
      QCOMPARE(names.mid(0, 2).size(), 2);
      QVERIFY(names.indexOf("docs") < 2 && names.indexOf("zeta") < 2);
      names = names.mid(2);
    }
    QCOMPARE(names, expected);
    // The sort survives a refresh, and copy acts on the rows by the names they were listed under.
    w.form->FileToolButton9Click();
    QCOMPARE(column == 2 ? w.Names().mid(2) : w.Names(), expected);
    // The last expected name is picked so that the copy runs on a row whose place depended on the
    // sort.
    w.Select({expected.last()});
    w.form->FileToolButton2Click();
    // The copy list holds full paths, one per line, each ending with CRLF; for the size sort that
    // is dir/big.bin followed by "\r\n".
    QCOMPARE(FormProbe::CopyList(*w.form), w.dir / expected.last().toStdString() + "\r\n");
  }

  // The other lists sort by size as numbers too (9 KB before 10 MB, "9" before "10").
  void theOtherListsSortSizesAsNumbers() {
    Window w;
    // Sub-items are size, time and two more columns; only the size column is sorted here.
    auto row = [](const char* name, const char* size) {
      Row r;
      r.caption = QString::fromUtf8(name);
      r.listedName = r.caption;
      r.subItems = {QString::fromUtf8(size), QStringLiteral("2024-01-01 00:00"), QStringLiteral("x"),
                    QStringLiteral("/p")};
      return r;
    };
    for (QTableView* view : {w.form->MaxFilelist, w.form->PicFileListView}) {
      auto* rows = static_cast<RowModel*>(view->model());
      // Sorted as text the sizes would give 0, 1,024, 10, 9; as numbers, with the thousands
      // separator read, they give 0, 9, 10, 1024.
      rows->Reset({row("ten", "10"), row("nine", "9"), row("big", "1,024"), row("zero", "0")});
      w.ClickHeader(view, 1);
      QStringList names;
      for (const Row& r : rows->Rows()) names << r.caption;
      QCOMPARE(names, (QStringList{"zero", "nine", "ten", "big"}));
    }
  }

  // A refresh keeps the selected rows selected where their entries still exist.
  void aRefreshKeepsTheSelection() {
    Window w;
    w.form->ShowFolder(w.dir.Path());
    w.Select({"zeta", "mid.dat", "small.txt"});
    // The file is removed behind the window's back, so only the refresh can notice it.
    fs::DeleteFile(w.dir / "small.txt");
    w.form->FileToolButton9Click();
    QStringList selected = w.Selected();
    // Sorted because Selected follows the new row order, not the order of selection.
    selected.sort();
    QCOMPARE(selected, (QStringList{"mid.dat", "zeta"}));
  }

  // ---- keys ----

  void keysOfTheFilePaneAndTheTree_data() {
    QTest::addColumn<bool>("inTree");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");
    const int none = Qt::NoModifier;
    QTest::newRow("Enter opens a file") << false << int(Qt::Key_Return) << none << "opened a.txt";
    QTest::newRow("keypad Enter opens a file") << false << int(Qt::Key_Enter) << none << "opened a.txt";
    // Same key as the row above: the row picked at the top of the test body decides that Enter
    // enters the folder rather than opening a file.
    QTest::newRow("Enter goes into a folder") << false << int(Qt::Key_Return) << none << "listed inner";
    QTest::newRow("Backspace goes up") << false << int(Qt::Key_Backspace) << none << "listed root";
    QTest::newRow("Alt+Up goes up") << false << int(Qt::Key_Up) << int(Qt::AltModifier) << "listed root";
    QTest::newRow("F5 refreshes") << false << int(Qt::Key_F5) << none << "refreshed";
    QTest::newRow("Delete asks and moves to the trash")
        << false << int(Qt::Key_Delete) << none << "trashed a.txt";
    QTest::newRow("Shift+Delete asks and deletes")
        << false << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "deleted a.txt";
    QTest::newRow("Ctrl+C copies") << false << int(Qt::Key_C) << int(Qt::ControlModifier) << "copied a.txt";
    QTest::newRow("Ctrl+V pastes") << false << int(Qt::Key_V) << int(Qt::ControlModifier) << "pasted";
    QTest::newRow("Ctrl+A selects all")
        << false << int(Qt::Key_A) << int(Qt::ControlModifier) << "all selected";
    QTest::newRow("tree Backspace goes up") << true << int(Qt::Key_Backspace) << none << "listed root";
    QTest::newRow("tree Alt+Up goes up") << true << int(Qt::Key_Up) << int(Qt::AltModifier) << "listed root";
    QTest::newRow("tree F5 refreshes") << true << int(Qt::Key_F5) << none << "refreshed";
    QTest::newRow("tree Ctrl+V pastes") << true << int(Qt::Key_V) << int(Qt::ControlModifier) << "pasted";
  }
  void keysOfTheFilePaneAndTheTree() {
    QFETCH(bool, inTree);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    Window w;
    WriteFile(w.dir / "clip.txt", "c");
    // Seeds the copy list with a file in the drive's root, so Ctrl+V has something to paste into
    // docs and Ctrl+C is seen to replace it.
    FormProbe::CopyList(*w.form) = w.dir / "clip.txt" + "\r\n";
    w.form->ShowFolder(w.dir / "docs");
    QCOMPARE(w.ListedFolder(), w.dir / "docs" + kPathSep);
    // The folder row for the enter-folder case, a.txt for every other row.
    w.Select({effect == "listed inner" ? "inner" : "a.txt"});
    // Written after the listing, so new.txt appears only once the folder has been refreshed.
    WriteFile(w.dir / "docs/new.txt", "n");
    QWidget* target = inTree ? static_cast<QWidget*>(w.form->TreeView1) : w.form->ListView1;
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    const std::string docs = w.dir / "docs" + kPathSep;
    if (effect == "opened a.txt") {
      QCOMPARE(w.world.shell.opened, std::vector<std::string>{docs + "a.txt"});
    } else if (effect == "listed inner") {
      QCOMPARE(w.ListedFolder(), docs + "inner" + kPathSep);
    } else if (effect == "listed root") {
      QCOMPARE(w.ListedFolder(), w.dir.Slash());
      // Going up moves the tree's current node too, to the drive node named by the bare path.
      QCOMPARE(w.form->TreeView1->currentItem()->text(0), ToQ(w.dir.Path()));
    } else if (effect == "refreshed") {
      QVERIFY(w.Names().contains("new.txt"));
    } else if (effect == "deleted a.txt" || effect == "trashed a.txt") {
      // Both Delete keys ask one question first; only the plain Delete's question mentions the
      // Recycle Bin, and the answer given by the fake dialogs lets the removal go ahead.
      QCOMPARE(w.world.dialogs.shown.size(), std::size_t{1});
      QCOMPARE(w.world.dialogs.shown[0].kind, std::string("question"));
      QCOMPARE(w.world.dialogs.shown[0].text.find("回收站") != std::string::npos, effect == "trashed a.txt");
      QVERIFY(!fs::Exists(docs + "a.txt"));
      QVERIFY(!w.Names().contains("a.txt"));
#ifndef _WIN32
      // The home trash of the test's own data folder (the Recycle Bin is checked under Wine by
      // win32_recycle_bin_test).
      QCOMPARE(fs::Exists(w.home / "data/Trash/files/a.txt"), effect == "trashed a.txt");
#endif
    } else if (effect == "copied a.txt") {
      // Copy replaces what the list held (clip.txt) rather than adding to it.
      QCOMPARE(FormProbe::CopyList(*w.form), docs + "a.txt\r\n");
    } else if (effect == "pasted") {
      // clip.txt has no namesake in docs, so it is pasted under its own name.
      QCOMPARE(test::ReadFile(docs + "clip.txt"), std::string("c"));
      QVERIFY(w.Names().contains("clip.txt"));
    } else if (effect == "all selected") {
      QCOMPARE(w.Selected().size(), w.form->ListView1Rows->rowCount());
    } else {
      // Catches an effect name in the data table that no branch checks.
      QFAIL("unknown effect");
    }
  }

  // The tool buttons are reached with Tab, and Space presses the one that has the focus.
  void toolButtonsAreReachedWithTab() {
    Window w;
    w.form->ShowFolder(w.dir / "docs");
    // Tab focus is a bit of the focus policy, so the mask is tested rather than an exact value.
    for (QToolButton* button : {w.form->FileToolButton1, w.form->FileToolButton2, w.form->FileToolButton3,
                                w.form->FileToolButton4, w.form->FileToolButton9})
      QVERIFY(button->focusPolicy() & Qt::TabFocus);
    w.form->FileToolButton1->setFocus();
    // The first tool button goes up, so pressing it from docs lists the drive's root.
    QTest::keyClick(w.form->FileToolButton1, Qt::Key_Space);
    QCOMPARE(w.ListedFolder(), w.dir.Slash());
  }

  // ---- context menus ----

  void contextMenusActOnTheRowUnderThePointer_data() {
    // The menu entries are matched by their visible text, in the window's own language.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("effect");
    QTest::newRow("file pane open") << "files"
                                    << "small.txt"
                                    << "打开"
                                    << "opened small.txt";
    QTest::newRow("file pane open folder") << "files"
                                           << "docs"
                                           << "打开"
                                           << "listed docs";
    QTest::newRow("file pane containing folder") << "files"
                                                 << "mid.dat"
                                                 << "打开所在文件夹"
                                                 << "opened root";
    QTest::newRow("file pane copy path") << "files"
                                         << "mid.dat"
                                         << "复制路径"
                                         << "clipboard mid.dat";
    QTest::newRow("file pane copy") << "files"
                                    << "mid.dat"
                                    << "复制"
                                    << "copied mid.dat";
    QTest::newRow("file pane paste") << "files"
                                     << "mid.dat"
                                     << "粘贴"
                                     << "pasted";
    QTest::newRow("file pane to the trash") << "files"
                                            << "mid.dat"
                                            << "移到回收站"
                                            << "trashed mid.dat";
    QTest::newRow("file pane delete") << "files"
                                      << "mid.dat"
                                      << "删除"
                                      << "deleted mid.dat";
    QTest::newRow("large open") << "large"
                                << "mid.dat"
                                << "打开文件"
                                << "opened mid.dat";
    QTest::newRow("large folder") << "large"
                                  << "mid.dat"
                                  << "打开所在文件夹"
                                  << "opened root";
    QTest::newRow("large copy path") << "large"
                                     << "mid.dat"
                                     << "复制路径"
                                     << "clipboard mid.dat";
    QTest::newRow("pictures open") << "pictures"
                                   << "mid.dat"
                                   << "打开文件"
                                   << "opened mid.dat";
    QTest::newRow("pictures folder") << "pictures"
                                     << "mid.dat"
                                     << "打开所在文件夹"
                                     << "opened root";
    QTest::newRow("pictures copy path") << "pictures"
                                        << "mid.dat"
                                        << "复制路径"
                                        << "clipboard mid.dat";
  }
  void contextMenusActOnTheRowUnderThePointer() {
    QFETCH(QString, list);
    QFETCH(QString, row);
    QFETCH(QString, entry);
    QFETCH(QString, effect);
    Window w;
    // Written before the listing, so the root already holds clip.txt when the paste runs.
    WriteFile(w.dir / "clip.txt", "c");
    w.form->ShowFolder(w.dir.Path());
    QTableView* view = w.form->ListView1;
    // The other lists hold rows as their searches make them: the full path where the row's
    // file is.
    std::vector<Row> rows;
    for (const char* name : {"big.bin", "mid.dat", "small.txt"}) {
      Row r;
      r.caption = QString::fromUtf8(name);
      const QString path = ToQ(w.dir / name);
      if (list == "large") {
        r.listedName = path;
        // Large-file rows carry the full path as the listed name and a third column of "1|"
        // followed by the path.
        r.subItems = {QStringLiteral("1"), QStringLiteral("2024-01-01 00:00"), QStringLiteral("1|") + path};
      } else {
        r.listedName = r.caption;
        // Picture rows keep the bare name and carry the full path in the fourth column.
        r.subItems = {QStringLiteral("1"), QStringLiteral("2024-01-01 00:00"), QStringLiteral("BMP"), path};
      }
      rows.push_back(r);
    }
    if (list == "large") {
      view = w.form->MaxFilelist;
      w.form->MaxFilelistRows->Reset(rows);
    } else if (list == "pictures") {
      view = w.form->PicFileListView;
      w.form->PicFileListViewRows->Reset(rows);
    }
    // Another row is selected: the right click selects the row under the pointer instead.
    view->selectRow(0);
    FormProbe::CopyList(*w.form) = w.dir / "clip.txt" + "\r\n";
    // Cleared so the copy-path case cannot pass on a leftover clipboard text.
    QApplication::clipboard()->clear();
    // The caller owns the returned menu, hence the delete once the chosen action has run.
    QMenu* menu = w.form->RowMenu(view, Window::RowPoint(view, w.RowOf(view, row)));
    QVERIFY(menu);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
      if (action->text().section(QLatin1Char('\t'), 0, 0) == entry) chosen = action;
    QVERIFY(chosen);
    QVERIFY(chosen->isEnabled());
    chosen->trigger();
    delete menu;

    const std::string root = w.dir.Slash();
    // mid(7) drops "opened " (seven characters), so "opened mid.dat" expects root + "mid.dat".
    if (effect.startsWith("opened ") && effect != "opened root") {
      QCOMPARE(w.world.shell.opened, std::vector<std::string>{root + effect.mid(7).toStdString()});
    } else if (effect == "listed docs") {
      QCOMPARE(w.ListedFolder(), w.dir / "docs" + kPathSep);
    } else if (effect == "opened root") {
      // The containing folder is opened as the root path with its trailing separator.
      QCOMPARE(w.world.shell.opened, std::vector<std::string>{root});
    } else if (effect == "clipboard mid.dat") {
      // The copied path has no line ending, unlike the copy list.
      QCOMPARE(QApplication::clipboard()->text(), ToQ(root + "mid.dat"));
    } else if (effect == "copied mid.dat") {
      QCOMPARE(FormProbe::CopyList(*w.form), root + "mid.dat\r\n");
    } else if (effect == "pasted") {
      // clip.txt already exists in the root, so the pasted copy gets a new name instead of
      // overwriting it.
      QCOMPARE(test::ReadFile(root + "复件(1)clip.txt"), std::string("c"));
    } else if (effect == "deleted mid.dat" || effect == "trashed mid.dat") {
      QVERIFY(!fs::Exists(root + "mid.dat"));
      // The rows not under the pointer are untouched.
      QVERIFY(fs::Exists(root + "big.bin"));
#ifndef _WIN32
      // The home trash of the test's own data folder (the Recycle Bin is checked under Wine by
      // win32_recycle_bin_test).
      QCOMPARE(fs::Exists(w.home / "data/Trash/files/mid.dat"), effect == "trashed mid.dat");
#endif
    } else {
      QFAIL("unknown effect");
    }
  }

  // ---- starting on a folder ----

  void startsOnAFolder_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("listed");
    QTest::newRow("a folder") << "docs/inner"
                              << "docs/inner/";
    QTest::newRow("with its separator") << "docs/"
                                        << "docs/";
    // The path is followed as far as it exists: docs/gone/deeper lists docs/.
    QTest::newRow("a missing part") << "docs/gone/deeper"
                                    << "docs/";
    QTest::newRow("the drive itself") << ""
                                      << "";
  }
  void startsOnAFolder() {
    QFETCH(QString, asked);
    QFETCH(QString, listed);
    Window w;
    // Native turns the forward slashes of the data into the platform's separator before joining.
    w.form->ShowFolder(w.dir / test::Native(asked.toStdString()));
    const std::string expected = w.dir.Slash() + test::Native(listed.toStdString());
    // Starting on a folder always brings up the first tab, the one holding the file pane.
    QCOMPARE(w.form->PageControl1->currentWidget(), w.form->TabSheet1);
    QCOMPARE(w.ListedFolder(), expected);
    QTreeWidgetItem* node = w.form->TreeView1->currentItem();
    QVERIFY(node);
    QVERIFY(node->isSelected());
    // Every ancestor of the current node is expanded, so the node is actually shown.
    for (QTreeWidgetItem* n = node->parent(); n; n = n->parent()) QVERIFY(n->isExpanded());
    QCOMPARE(FormProbe::ListedNode(*w.form), node);
    // Every listed folder has rows except docs/inner, which the Window leaves empty.
    QVERIFY(w.form->ListView1Rows->rowCount() > 0 || listed == "docs/inner/");
  }

  // ---- the tree's highlight ----

  // With one branch open, a click on a folder of another branch collapses the first; the pointer
  // then stands over another node, and the highlight must stay on the clicked, listed folder.
  void theHighlightStaysOnTheListedFolder() {
#ifdef _WIN32
    QSKIP("under Wine the tree has no current item after the synthesized press over a collapsing branch");
#endif
    Window w;
    // Twelve subfolders make the open branch long, so collapsing it shifts other nodes under the
    // pointer.
    for (int i = 0; i < 12; ++i) test::MakeDirs(w.dir / ("docs/inner/d" + std::to_string(i)));
    w.form->resize(900, 600);
    w.form->ShowFolder(w.dir / "docs/inner");
    // Item rectangles are only meaningful once the window is shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QTreeWidget* tree = w.form->TreeView1;
    // The current node is inner; its parent is docs and docs' parent is the drive.
    QTreeWidgetItem* drive = tree->currentItem()->parent()->parent();
    QTreeWidgetItem* zeta = nullptr;
    for (int i = 0; i < drive->childCount(); ++i)
      if (drive->child(i)->text(0) == "zeta") zeta = drive->child(i);
    QVERIFY(zeta);
    const QPoint at = tree->visualItemRect(zeta).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    // Sent by hand so the move reports the left button still held, over whatever node now lies
    // under the pointer after the collapse.
    QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    // Lets any queued work from the click run before the checks.
    QApplication::processEvents();
    QCOMPARE(w.ListedFolder(), w.dir / "zeta" + kPathSep);
    QCOMPARE(tree->currentItem(), zeta);
    QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{zeta});
  }

  // ---- size ----

  // At its smallest the window shows every control whole; a wider window gives the room to the
  // lists and the edits.
  void theSmallestWindowShowsEveryControlWhole() {
    Window w;
    const QSize designed = w.form->size();
    std::map<QWidget*, int> widths;
    for (QWidget* widget :
         {static_cast<QWidget*>(w.form->ListView1), static_cast<QWidget*>(w.form->MaxFilelist),
          static_cast<QWidget*>(w.form->EditFilePath), static_cast<QWidget*>(w.form->PicDirectorPath),
          static_cast<QWidget*>(w.form->edtChrome), static_cast<QWidget*>(w.form->edtIECachePath)})
      widths[widget] = 0;
    for (int index = 0; index < 4; ++index) {
      w.form->PageControl1->setCurrentIndex(index);
      // Each widget's width is taken on the page where it is visible, at the designed size.
      for (auto& [widget, width] : widths)
        if (widget->isVisible()) width = widget->width();
    }
    // Shrinks to the window's minimum before checking that nothing is cut off.
    w.form->resize(w.form->minimumSize());
    // The minimum has to be a real limit and narrower than the designed width, or the shrink would
    // test nothing.
    QVERIFY(w.form->minimumWidth() > 0 && w.form->minimumWidth() < designed.width());
    for (int index = 0; index < 4; ++index) {
      w.form->PageControl1->setCurrentIndex(index);
      // Lets the layout settle after the page switch before children are measured.
      QApplication::processEvents();
      QWidget* page = w.form->PageControl1->currentWidget();
      for (QWidget* child : page->findChildren<QWidget*>()) {
        // Scroll bars are skipped; only buttons, edits, labels and item views must lie wholly
        // inside the page.
        if (!child->isVisible() || child->inherits("QScrollBar")) continue;
        if (!qobject_cast<QAbstractButton*>(child) && !qobject_cast<QLineEdit*>(child) &&
            !qobject_cast<QLabel*>(child) && !qobject_cast<QAbstractItemView*>(child))
          continue;
        const QRect inPage(child->mapTo(page, QPoint(0, 0)), child->size());
        QVERIFY2(page->rect().contains(inPage), qPrintable(child->objectName()));
      }
    }
    w.form->resize(designed.width() + 300, designed.height());
    for (int index = 0; index < 4; ++index) {
      w.form->PageControl1->setCurrentIndex(index);
      QApplication::processEvents();
      for (auto& [widget, width] : widths)
        if (widget->isVisible()) QVERIFY2(widget->width() >= width + 250, qPrintable(widget->objectName()));
    }
  }
};

}  // namespace zelvo

// Creates the application object the widgets need, then runs every slot.
QTEST_MAIN(zelvo::ListsAndKeysTest)
#include "ListsAndKeysTest.moc"
