// What the large-file tab does with the found files: tick all / none and Space (also on the
// picture list), to the trash or deleted for good, the CSV export and the summary per extension;
// real files in temporary folders, fakes for the questions and the save dialog.
#include <QAction>
#include <QDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QProgressBar>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "platform/Fs.h"
#include "support/EnvVar.h"
#include "support/FakeServices.h"
#include "support/FreshWindow.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;
using test::WriteFile;

// A found-file row as the search makes it: the full path is the listed name.
Row FoundRow(const std::string& path, const std::string& name) {
  Row r;
  r.caption = ToQ(name);
  r.listedName = ToQ(path);
  r.subItems = {QStringLiteral("1"), QStringLiteral("2024-01-01 00:00"), ToQ("1|" + path)};
  return r;
}

}  // namespace

class FoundFilesActionsTest : public QObject, test::FreshWindow {
  Q_OBJECT

 private:
  std::unique_ptr<TempDir> dir;
  std::unique_ptr<TempDir> home;
  std::unique_ptr<test::EnvVar> data;

  // Lists a.iso (3000 bytes), b.mkv (2000) and c.iso (1000) as found files.
  void ListThree() {
    WriteFile(*dir / "a.iso", std::string(3000, 'a'));
    WriteFile(*dir / "b.mkv", std::string(2000, 'b'));
    WriteFile(*dir / "c.iso", std::string(1000, 'c'));
    form->MaxFilelistRows->Reset({FoundRow(*dir / "a.iso", "a.iso"), FoundRow(*dir / "b.mkv", "b.mkv"),
                                  FoundRow(*dir / "c.iso", "c.iso")});
  }
  QStringList Names() const {
    QStringList names;
    for (const Row& r : form->MaxFilelistRows->Rows()) names << r.caption;
    return names;
  }
  std::vector<bool> Ticks(const RowModel& rows) const {
    std::vector<bool> ticks;
    for (const Row& r : rows.Rows()) ticks.push_back(r.checked);
    return ticks;
  }
  void Tick(int row) {
    form->MaxFilelistRows->setData(form->MaxFilelistRows->index(row, 0), Qt::Checked, Qt::CheckStateRole);
  }
  void SelectRow(QTableView* view, int row) { view->selectRow(row); }
  std::string Gauge() const { return FromQ(form->Gauge2->format()); }
  QAction* MenuEntry(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
      if (action->text().section(QLatin1Char('\t'), 0, 0) == text) return action;
    return nullptr;
  }

 private slots:
  void init() {
    dir = std::make_unique<TempDir>();
    home = std::make_unique<TempDir>();
    data = std::make_unique<test::EnvVar>("XDG_DATA_HOME", *home / "data");
    Open();
  }
  void cleanup() {
    Close();
    data.reset();
    home.reset();
    dir.reset();
  }

  // Tick all and none from the menu and the keys, and Space on the selected row, on both lists
  // with check boxes.
  void tickAllNoneAndSpace_data() {
    QTest::addColumn<bool>("pictures");
    QTest::newRow("large files") << false;
    QTest::newRow("pictures") << true;
  }
  void tickAllNoneAndSpace() {
    QFETCH(bool, pictures);
    QTableView* view = pictures ? form->PicFileListView : form->MaxFilelist;
    RowModel* rows = pictures ? form->PicFileListViewRows : form->MaxFilelistRows;
    rows->Reset({FoundRow(*dir / "a", "a"), FoundRow(*dir / "b", "b"), FoundRow(*dir / "c", "c")});
    form->show();
    SelectRow(view, 1);
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(Ticks(*rows), (std::vector<bool>{false, true, false}));
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(Ticks(*rows), (std::vector<bool>{false, false, false}));
    QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(Ticks(*rows), (std::vector<bool>{true, true, true}));
    QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Ticks(*rows), (std::vector<bool>{false, false, false}));
    const QPoint row0 = view->visualRect(rows->index(0, 1)).center();
    QMenu* menu = form->RowMenu(view, row0);
    QVERIFY(menu);
    QVERIFY(MenuEntry(menu, QString::fromUtf8("全部勾选")));
    MenuEntry(menu, QString::fromUtf8("全部勾选"))->trigger();
    QCOMPARE(Ticks(*rows), (std::vector<bool>{true, true, true}));
    MenuEntry(menu, QString::fromUtf8("全部不勾选"))->trigger();
    QCOMPARE(Ticks(*rows), (std::vector<bool>{false, false, false}));
    delete menu;
  }

  // The ticked rows go to the trash after a question naming their count, first names and total
  // size; their rows leave the list and the gauge says what went and how much it held.
  void theTickedRowsGoToTheTrash() {
    ListThree();
    Tick(0);
    Tick(2);
    SelectRow(form->MaxFilelist, 1);  // ticks win over the selection
    form->FoundFilesToTrashClick();
    QCOMPARE(World().dialogs.shown.size(), std::size_t{1});
    QCOMPARE(World().dialogs.shown[0].kind, std::string("question, default No"));
    QCOMPARE(
        World().dialogs.shown[0].text,
        std::string("确定要把这些文件移到回收站吗？\n\n共 2 个文件，4,000 字节（3.9 KB）：\na.iso\nc.iso"));
    QCOMPARE(Names(), QStringList{"b.mkv"});
    QVERIFY(!fs::Exists(*dir / "a.iso"));
#ifndef _WIN32
    // Natively the test's own home trash holds it (under Wine the Recycle Bin is checked by
    // win32_recycle_bin_test).
    QCOMPARE(test::ReadFile(*home / "data/Trash/files/c.iso"), std::string(1000, 'c'));
#else
    QVERIFY(!fs::Exists(*dir / "c.iso"));
#endif
    QCOMPARE(test::ReadFile(*dir / "b.mkv"), std::string(2000, 'b'));
    QCOMPARE(Gauge(), std::string("已移到回收站 2 个文件，共 4,000 字节（3.9 KB），清空回收站后释放"));
  }

  // With none ticked, the selected row is taken; Shift+Delete deletes it for good.
  void withNoneTickedTheSelectedRowIsDeletedForGood() {
    ListThree();
    form->show();
    SelectRow(form->MaxFilelist, 1);
    QTest::keyClick(form->MaxFilelist, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(World().dialogs.shown.size(), std::size_t{1});
    QCOMPARE(World().dialogs.shown[0].kind, std::string("question"));
    QVERIFY(World().dialogs.shown[0].text.starts_with("确定要永久删除这些文件吗？"));
    QCOMPARE(Names(), (QStringList{"a.iso", "c.iso"}));
    QVERIFY(!fs::Exists(*dir / "b.mkv"));
    QVERIFY(!fs::Exists(*home / "data/Trash/files/b.mkv"));
    QCOMPARE(Gauge(), std::string("已删除 1 个文件，释放 2,000 字节（2.0 KB）"));
  }

  // No to the question, or nothing chosen: nothing changes.
  void aDeclinedQuestionChangesNothing() {
    ListThree();
    World().dialogs.answerYes = false;
    form->FoundFilesToTrashClick();
    QVERIFY(World().dialogs.shown.empty());  // nothing ticked, nothing selected
    Tick(1);
    form->FoundFilesToTrashClick();
    form->FoundFilesDeleteClick();
    QCOMPARE(World().dialogs.shown.size(), std::size_t{2});
    QCOMPARE(Names(), (QStringList{"a.iso", "b.mkv", "c.iso"}));
    QCOMPARE(test::ReadFile(*dir / "b.mkv"), std::string(2000, 'b'));
  }

  // 导出CSV… writes every found row for spreadsheets: the byte-order mark, RFC 4180, CR LF.
  void theExportWritesEveryRowAsCsv() {
    ListThree();
    WriteFile(*dir / "报告,终稿.iso", "x");
    form->MaxFilelistRows->Append({FoundRow(*dir / "报告,终稿.iso", "报告,终稿.iso")});
    World().dialogs.saveAs = *dir / "out.csv";
    form->FoundFilesExportClick();
    QCOMPARE(World().dialogs.shown.back().kind, std::string("save"));
    const std::string csv = test::ReadFile(*dir / "out.csv");
    QVERIFY2(csv.starts_with("\xEF\xBB\xBF"
                             "name,size,time,path\r\na.iso,3000,"),
             csv.c_str());
    QVERIFY2(csv.find("\r\n\"报告,终稿.iso\",1,") != std::string::npos, csv.c_str());
    QVERIFY2(csv.ends_with("\"" + *dir / "报告,终稿.iso" + "\"\r\n"), csv.c_str());
    int lines = 0;
    for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2)) ++lines;
    QCOMPARE(lines, 5);
    // A file gone since the search is left out, and the gauge says so.
    test::RemoveTree(*dir / "c.iso");
    World().dialogs.saveAs = *dir / "again.csv";
    form->FoundFilesExportClick();
    QVERIFY(test::ReadFile(*dir / "again.csv").find("c.iso") == std::string::npos);
    QCOMPARE(Gauge(), "已导出 3 个文件到 " + *dir / "again.csv" + "（1 个文件已不存在，未导出）");
    // Cancelled: nothing is written.
    World().dialogs.saveAs.clear();
    test::RemoveTree(*dir / "out.csv");
    form->FoundFilesExportClick();
    QVERIFY(!fs::Exists(*dir / "out.csv"));
  }

  // The summary per extension: a small sortable table, largest first.
  void theSummaryListsEachExtension() {
    ListThree();
    form->FoundFilesSummaryClick();
    auto* dialog = form->findChild<QDialog*>(QStringLiteral("ExtensionSummary"));
    QVERIFY(dialog);
    auto* view = dialog->findChild<QTableView*>(QStringLiteral("ExtensionSummaryList"));
    QVERIFY(view);
    QVERIFY(view->isSortingEnabled());
    const auto* rows = static_cast<const RowModel*>(view->model());
    QCOMPARE(rows->rowCount(), 2);
    QCOMPARE(rows->At(0).caption, QStringLiteral(".iso"));
    QCOMPARE(rows->At(0).subItems, (QStringList{"2", "4,000", "66.7%"}));
    QCOMPARE(rows->At(1).caption, QStringLiteral(".mkv"));
    QCOMPARE(rows->At(1).subItems, (QStringList{"1", "2,000", "33.3%"}));
    dialog->close();
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::FoundFilesActionsTest)
#include "FoundFilesActionsTest.moc"
