// The large-file tab driven through its controls, on real temporary trees.
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "browser/FileTypeIcons.h"
#include "common/Text.h"
#include "finder/FindMaxFiles.h"
#include "support/FakeServices.h"
#include "support/FormProbe.h"
#include "support/FreshWindow.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;
using test::WriteFile;

const QString kSep = QString(QChar(kPathSep));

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
    // Many folders, each with a found file and many small ones, so that the walk takes a while
    // (under Wine every entry costs many times more, so fewer do).
#ifdef _WIN32
    constexpr int kSmallFiles = 40;
#else
    constexpr int kSmallFiles = 200;
#endif
    for (int f = 0; f < 150; ++f) {
      const std::string folder = dir / ("d" + std::to_string(f));
      test::MakeSparseFile(folder + kPathSep + "big.bin", 2 * 1048576);
      for (int i = 0; i < kSmallFiles; ++i) WriteFile(folder + kPathSep + "s" + std::to_string(i), "");
    }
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
      QVERIFY(rows >= rowsSeenDuringTheWalk && rows < 150);
    } else {
      QCOMPARE(rows, 150);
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

  void stopAfterTheFirstEntryKeepsThePartialRows() {
    TempDir dir;
    for (const char* name : {"a", "b", "c", "d", "e"}) WriteFile(dir / name, "x");
    bool startEnabledWhileUnwinding = true;
    uint8_t stopAfterNestedStart = 0;
    // The click on Stop is handled when the walk first handles messages, before its first entry.
    QTimer::singleShot(0, form.get(), [&] {
      form->btnStop->click();
      startEnabledWhileUnwinding = form->BtnFindMaxFile->isEnabled();
      form->BtnFindMaxFileClick();  // a new search cannot begin while the walk unwinds
      stopAfterNestedStart = FormProbe::StopSearch(*form);
    });
    Search(dir.Path(), QStringLiteral("0"));
    QVERIFY(!startEnabledWhileUnwinding);
    QCOMPARE(stopAfterNestedStart, uint8_t{1});
    QCOMPARE(form->MaxFilelistRows->rowCount(), 1);
    QCOMPARE(FormProbe::StopSearch(*form), uint8_t{1});
    QCOMPARE(form->Gauge2->value(), form->Gauge2->maximum());
    ExpectIdle();

    // The next search starts afresh and finds everything.
    Search(dir.Path(), QStringLiteral("0"));
    QCOMPARE(form->MaxFilelistRows->rowCount(), 5);
    QCOMPARE(FormProbe::StopSearch(*form), uint8_t{0});
  }

  void closingTheWindowStopsTheWalk() {
    TempDir dir;
    for (const char* name : {"a", "b", "c"}) WriteFile(dir / name, "x");
    QTimer::singleShot(0, form.get(), [&] { form->close(); });
    Search(dir.Path(), QStringLiteral("0"));
    QCOMPARE(FormProbe::StopSearch(*form), uint8_t{1});
    QCOMPARE(form->MaxFilelistRows->rowCount(), 1);
    ExpectIdle();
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
