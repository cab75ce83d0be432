// The large-file tab driven through its controls, on real temporary trees.
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <set>

#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "browser/FileTypeIcons.h"
#include "common/Text.h"
#include "finder/FindMaxFiles.h"
#include "finder/form/FoundRows.h"
#include "support/FakeServices.h"
#include "support/FormProbe.h"
#include "support/FreshWindow.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;
using test::WriteFile;

const QString kSep = QString(QChar(kPathSep));

// Many folders, each with a found file and many small ones, so that the walk takes a while
// (under Wine every entry costs many times more, so fewer do). Gives the number of found files.
int MakeBusyTree(const TempDir& dir) {
#ifdef _WIN32
  constexpr int kSmallFiles = 40;
#else
  // Enough that the walk, several folders read at once, outlasts a few of the window's 50 ms
  // ticks on an idle machine too.
  constexpr int kSmallFiles = 1500;
#endif
  constexpr int kFolders = 150;
  for (int f = 0; f < kFolders; ++f) {
    const std::string folder = dir / ("d" + std::to_string(f));
    test::MakeSparseFile(folder + kPathSep + "big.bin", 2 * 1048576);
    for (int i = 0; i < kSmallFiles; ++i) WriteFile(folder + kPathSep + "s" + std::to_string(i), "");
  }
  return kFolders;
}

}  // namespace

class LargeFilesFormTest : public QObject, test::FreshWindow {
  Q_OBJECT

 private:
  void Search(const std::string& folder, const QString& threshold) {
    form->EditFilePath->setText(ToQ(folder));
    form->edtMaxMB->setText(threshold);
    form->BtnFindMaxFile->click();
  }
  void ExpectIdle() {
    QVERIFY(form->BtnFindMaxFile->isEnabled());
    QVERIFY(!form->btnStop->isEnabled());
    QVERIFY(!FormProbe::Searching(*form));
  }

 private slots:
  void init() { Open(); }
  void cleanup() { Close(); }

  // Found files are listed while the walk goes on, with their running count on the gauge; Stop
  // keeps the rows found so far.
  void rowsAppearBeforeTheWalkEnds_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("walk to the end") << false;
    QTest::newRow("stopped") << true;
  }
  void rowsAppearBeforeTheWalkEnds() {
    QFETCH(bool, stop);
    TempDir dir;
    const int total = MakeBusyTree(dir);
    int rowsSeenDuringTheWalk = 0;
    QString countShown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!FormProbe::Searching(*form) || rowsSeenDuringTheWalk > 0) return;
      rowsSeenDuringTheWalk = form->MaxFilelistRows->rowCount();
      if (rowsSeenDuringTheWalk == 0) return;
      countShown = form->Gauge2->text();
      if (stop) form->btnStop->click();
    });
    poll.start(1);
    Search(dir.Path(), QStringLiteral("1"));
    poll.stop();
    QVERIFY(rowsSeenDuringTheWalk > 0);
    QCOMPARE(countShown, QString::fromUtf8("已找到 %1 个文件").arg(rowsSeenDuringTheWalk));
    const int rows = form->MaxFilelistRows->rowCount();
    if (stop) {
      QVERIFY(rows >= rowsSeenDuringTheWalk && rows < total);
    } else {
      QCOMPARE(rows, total);
    }
    // At the end the total size joins the count: 2 MiB a file.
    QCOMPARE(form->Gauge2->text(),
             QString::fromUtf8("已找到 %1 个文件，共 %2 字节（%3 MB）")
                 .arg(rows)
                 .arg(ToQ(FormatThousands(uint64_t{2097152} * static_cast<uint64_t>(rows))))
                 .arg(2.0 * rows, 0, 'f', 1));
    ExpectIdle();
  }

  void rowsFollowTheWalk() {
    TempDir dir;
    WriteFile(dir / "Photo.JPG", std::string(1572864, 'x'));
    WriteFile(dir / "sub/setup.exe", std::string(1048576, 'x'));
    WriteFile(dir / "sub/small.txt", std::string(1048575, 'x'));
    WriteFile(dir / "noext", std::string(2 * 1048576, 'x'));
    Search(dir.Path(), QStringLiteral("1"));

    QVERIFY(World().dialogs.shown.empty());
    QCOMPARE(form->EditFilePath->text(), ToQ(dir.Slash()));  // the trailing separator was added
    NoFindMaxFilesEvents quiet;
    const auto lines = FindMaxFiles(dir.Slash(), kAnyExtension, 1, quiet);
    const auto& rows = form->MaxFilelistRows->Rows();
    QCOMPARE(rows.size(), std::size_t{3});
    QCOMPARE(rows.size(), lines.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string& line = lines[i];
      const QString rest = ToQ(line.substr(17));
      QCOMPARE(rows[i].subItems.size(), 3);
      QCOMPARE(rows[i].subItems[1], ToQ(line.substr(1, 16)));
      QCOMPARE(rows[i].subItems[2], rest);
      QCOMPARE(rows[i].caption, rest.mid(rest.lastIndexOf(kSep) + 1));
      QCOMPARE(rows[i].subItems[0], rest.left(rest.indexOf(QLatin1Char('|'))));
    }
    for (const Row& row : rows) {
      if (row.caption == QLatin1String("Photo.JPG")) {
        QCOMPARE(row.subItems[0], QStringLiteral("2"));
        QCOMPARE(row.imageIndex, PCfilepic(".jpg"));
      } else if (row.caption == QLatin1String("setup.exe")) {
        QCOMPARE(row.subItems[0], QStringLiteral("1"));
        QCOMPARE(row.imageIndex, PCfilepic(".exe"));
      } else {
        QCOMPARE(row.caption, QStringLiteral("noext"));
        QCOMPARE(row.imageIndex, kUnknownFileIcon);
      }
    }
    QCOMPARE(form->Gauge2->value(), form->Gauge2->maximum());  // full at the end
    ExpectIdle();

    // A new search clears the old rows.
    Search(dir / "sub", QStringLiteral("2"));
    QCOMPARE(form->MaxFilelistRows->rowCount(), 0);
  }

  void bothEditsGetTheirSeparatorEmptyOnesStayEmpty() {
    TempDir dir;
    form->PicDirectorPath->setText(QStringLiteral("pictures"));
    Search(dir.Path(), QStringLiteral("1024"));
    QCOMPARE(form->EditFilePath->text(), ToQ(dir.Slash()));
    QCOMPARE(form->PicDirectorPath->text(), QStringLiteral("pictures") + kSep);

    // An empty folder edit starts nothing: no walk of the current folder or of the root.
    form->PicDirectorPath->setText(QString());
    form->MaxFilelistRows->Reset({Row{QStringLiteral("old"), {}, 5, false, {}}});
    Search("", QStringLiteral("0"));
    QCOMPARE(form->EditFilePath->text(), QString());
    QCOMPARE(form->PicDirectorPath->text(), QString());
    QCOMPARE(form->MaxFilelistRows->rowCount(), 0);
    QVERIFY(World().dialogs.shown.empty());
    ExpectIdle();
  }

  // The walk runs beside the window: Stop (or Esc, or closing the window) while it runs ends it
  // with the rows found so far; a second start meanwhile does nothing; the other work buttons
  // take no input until it has ended.
  void stoppingKeepsThePartialRows_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Stop") << "stop";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("closing the window") << "close";
  }
  void stoppingKeepsThePartialRows() {
    QFETCH(QString, how);
    TempDir dir;
    const int total = MakeBusyTree(dir);
    bool stopped = false;
    bool startEnabledWhileUnwinding = true;
    uint8_t stopAfterNestedStart = 0;
    bool otherWorkLocked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (stopped || !FormProbe::Searching(*form) || form->MaxFilelistRows->rowCount() == 0) return;
      stopped = true;
      otherWorkLocked = !form->FileToolButton4->isEnabled() && !form->btnFindPicType->isEnabled() &&
                        !form->btnDeleteCacheFile->isEnabled() && !form->edtMaxMB->isEnabled();
      if (how == QLatin1String("stop")) {
        form->btnStop->click();
      } else if (how == QLatin1String("esc")) {
        QTest::keyClick(form->MaxFilelist, Qt::Key_Escape);
      } else {
        form->close();
      }
      startEnabledWhileUnwinding = form->BtnFindMaxFile->isEnabled();
      form->BtnFindMaxFileClick();  // a new search cannot begin while the walk unwinds
      stopAfterNestedStart = FormProbe::StopSearch(*form);
    });
    poll.start(1);
    Search(dir.Path(), QStringLiteral("1"));
    poll.stop();
    QVERIFY(stopped);
    QVERIFY(otherWorkLocked);
    QVERIFY(!startEnabledWhileUnwinding);
    if (how != QLatin1String("esc")) QCOMPARE(stopAfterNestedStart, uint8_t{1});
    const int rows = form->MaxFilelistRows->rowCount();
    QVERIFY2(rows > 0 && rows < total, qPrintable(QString::number(rows)));
    QCOMPARE(FormProbe::StopSearch(*form), uint8_t{1});
    QCOMPARE(form->Gauge2->value(), form->Gauge2->maximum());
    ExpectIdle();
    QVERIFY(form->FileToolButton4->isEnabled() && form->btnFindPicType->isEnabled() &&
            form->edtMaxMB->isEnabled());

    // The next search starts afresh and finds everything.
    Search(dir.Path(), QStringLiteral("1"));
    QCOMPARE(form->MaxFilelistRows->rowCount(), total);
    QCOMPARE(FormProbe::StopSearch(*form), uint8_t{0});
  }

  // The rows hold the walk's records: exact sizes and times, the full path, in the walk's order;
  // the "排除" edit leaves out names (";" between them), and excluded folders' files.
  void rowsHoldTheFoundRecordsAndExclusionsApply() {
    TempDir dir;
    WriteFile(dir / "Photo.JPG", std::string(1572864, 'x'));
    test::MakeSparseFile(dir / "sub/setup.exe", 3 * 1048576 + 5);
    test::MakeSparseFile(dir / "node_modules/pkg.tgz", 2 * 1048576);
    test::MakeSparseFile(dir / "noext", 2 * 1048576);
    test::SetMTime(dir / "noext", 1330938457);
    Search(dir.Path(), QStringLiteral("1"));
    NoFindMaxFilesEvents quiet;
    const std::vector<EntryRecord> expected = FindLargeFiles(dir.Slash(), kAnyExtension, 1, quiet);
    const std::vector<EntryRecord> held = FoundRecords(*form->MaxFilelistRows);
    QCOMPARE(held.size(), std::size_t{4});
    QCOMPARE(held.size(), expected.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
      QCOMPARE(held[i].name, expected[i].name);
      QCOMPARE(held[i].bytes, expected[i].bytes);
      QCOMPARE(held[i].mtime, expected[i].mtime);
      QCOMPARE(FoundRecordOf(form->MaxFilelistRows->At(static_cast<int>(i)))->name, expected[i].name);
    }
    for (const EntryRecord& f : held) {
      if (f.name == dir / "sub/setup.exe") QCOMPARE(f.bytes, uint64_t{3 * 1048576 + 5});
      if (f.name == dir / "noext") QCOMPARE(f.mtime, fs::FileTime{1330938457});
    }
    // Sorted by size, the records follow their rows.
    form->MaxFilelistRows->sort(1, Qt::DescendingOrder);
    QCOMPARE(FoundRecordOf(form->MaxFilelistRows->At(0))->name, dir / "sub/setup.exe");
    form->MaxFilelistRows->sort(-1);

    form->edtExclude->setText(QStringLiteral(" node_modules ; *.JPG "));
    Search(dir.Path(), QStringLiteral("1"));
    std::set<std::string> names;
    for (const EntryRecord& f : FoundRecords(*form->MaxFilelistRows)) names.insert(f.name);
    QCOMPARE(names, (std::set<std::string>{dir / "sub/setup.exe", dir / "noext"}));
  }

  void badThresholdShowsTheErrorAndLeavesTheButtonsIdle() {
    TempDir dir;
    WriteFile(dir / "a", "x");
    form->MaxFilelistRows->Reset({Row{QStringLiteral("old"), {}, 5, false, {}}});
    for (const QString& bad : {QStringLiteral("12x"), QStringLiteral("2147483648"), QStringLiteral("")}) {
      World().dialogs.shown.clear();
      Search(dir.Path(), bad);
      QCOMPARE(World().dialogs.shown.size(), std::size_t{1});
      const std::string text = "'" + bad.toStdString() + "' is not a valid integer value";
      QCOMPARE(World().dialogs.shown[0].kind, std::string("error"));
      QCOMPARE(World().dialogs.shown[0].text, text + ".");
      QCOMPARE(World().dialogs.shown[0].caption, std::string(kApplicationTitle));
      QCOMPARE(form->MaxFilelistRows->rowCount(), 0);
      ExpectIdle();
    }
  }

  void doubleClickPutsTheBarePathIntoTheEdit() {
    TempDir dir;
    WriteFile(dir / "deep/big.iso", std::string(1048576, 'x'));
    Search(dir.Path(), QStringLiteral("1"));
    QCOMPARE(form->MaxFilelistRows->rowCount(), 1);

    // No row selected: nothing happens.
    form->MaxFilelistDblClick();
    QCOMPARE(form->EditFilePath->text(), ToQ(dir.Slash()));

    form->MaxFilelist->selectRow(0);
    form->MaxFilelistDblClick();
    QCOMPARE(form->EditFilePath->text(), ToQ(dir / "deep/big.iso"));

    // "查看目录" then opens the folder that holds the file.
    form->spSkinButton1->click();
    QCOMPARE(World().shell.opened, (std::vector<std::string>{dir / "deep" + kPathSep}));
  }

  void openFolderHandsTheFolderPartToTheShell() {
    const std::string sep(1, kPathSep);
    struct Case {
      std::string text;
      std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"  " + sep + "data" + sep + "file.txt  ", {sep + "data" + sep}},
        {sep + "data" + sep, {sep + "data" + sep}},
        {"no separator", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
      World().shell.opened.clear();
      form->EditFilePath->setText(ToQ(c.text));
      form->spSkinButton1->click();
      QCOMPARE(World().shell.opened, c.opened);
    }
  }

  void stopWhileIdleRestoresTheButtons() {
    form->btnStop->click();
    ExpectIdle();
    QCOMPARE(FormProbe::StopSearch(*form), uint8_t{1});
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::LargeFilesFormTest)
#include "LargeFilesFormTest.moc"
