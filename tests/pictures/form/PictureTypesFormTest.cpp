// The picture tab driven through its controls, on real temporary folders.
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "browser/FileTypeIcons.h"
#include "browser/ScanLine.h"
#include "support/FakeServices.h"
#include "support/FreshWindow.h"
#include "support/HostLinks.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
const std::string kJpeg("\xFF\xD8\xFF\xE0jpeg", 8);

const Row* RowNamed(RowModel* model, const QString& caption) {
  for (const Row& row : model->Rows())
    if (row.caption == caption) return &row;
  return nullptr;
}

}  // namespace

class PictureTypesFormTest : public QObject, test::FreshWindow {
  Q_OBJECT

 private:
  void Analyse(const std::string& folder) {
    form->PicDirectorPath->setText(Q(folder));
    form->btnFindPicType->click();
  }

 private slots:
  void init() { Open(); }
  void cleanup() { Close(); }

  void analysisListsFoldersFirstThenTypedFiles() {
    TempDir dir;
    WriteFile(dir / "a.txt", "hello");
    WriteFile(dir / "photo", kJpeg);
    WriteFile(dir / "Logo.GIF", "GIF89a");
    WriteFile(dir / "sub/inner.bin", "BM");
    test::MakeDirs(dir / "other");
    test::SetMTime(dir / "photo", 1330938420);
    form->EditFilePath->setText(QStringLiteral("big"));
    Analyse(dir.Path());

    // Both search edits got their trailing separator.
    QCOMPARE(form->PicDirectorPath->text(), Q(dir.Slash()));
    QCOMPARE(form->EditFilePath->text(), QStringLiteral("big") + QChar(kPathSep));
    const auto& rows = form->PicFileListViewRows->Rows();
    QCOMPARE(rows.size(), std::size_t{5});
    for (std::size_t i = 0; i < 2; ++i) {
      QCOMPARE(rows[i].imageIndex, kFolderIcon);
      QCOMPARE(rows[i].subItems.size(), 2);
      QCOMPARE(rows[i].subItems[0], QStringLiteral(" "));
      QCOMPARE(rows[i].subItems[1].size(), 16);
    }
    QVERIFY(RowNamed(form->PicFileListViewRows, QStringLiteral("sub")));
    QVERIFY(RowNamed(form->PicFileListViewRows, QStringLiteral("other")));
    QVERIFY(!RowNamed(form->PicFileListViewRows, QStringLiteral("inner.bin")));  // not entered

    const Row* photo = RowNamed(form->PicFileListViewRows, QStringLiteral("photo"));
    QVERIFY(photo);
    QCOMPARE(photo->subItems, (QStringList{QStringLiteral("8"), Q(FormatScanTime(1330938420)),
                                           QStringLiteral("jpg"), Q(dir / "photo")}));
    QCOMPARE(photo->imageIndex, kUnknownFileIcon);
    const Row* logo = RowNamed(form->PicFileListViewRows, QStringLiteral("Logo.GIF"));
    QVERIFY(logo);
    QCOMPARE(logo->subItems[2], QStringLiteral("gif"));
    QCOMPARE(logo->imageIndex, PCfilepic(".gif"));
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("a.txt"))->subItems[2],
             QStringLiteral("None"));
    QCOMPARE(form->Gauge3->value(), form->Gauge3->maximum());
    QVERIFY(World().dialogs.shown.empty());
  }

  void unreadableFilesAreMarkedAndReportedOnce() {
    TempDir dir;
    WriteFile(dir / "good", kJpeg);
    WriteFile(dir / "one", "x");  // too short for any signature: typed, not an error
    if (!fs::CreateSymlink(dir / "nowhere", dir / "broken", false)) QSKIP("symbolic links are refused here");
    // Wine makes the link on the host but lists no entry for a link that leads nowhere.
    if (test::UnderWine()) QSKIP("Wine lists no link that leads nowhere");
    Analyse(dir.Slash());
    QCOMPARE(form->PicFileListViewRows->rowCount(), 3);
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("broken"))->subItems[2],
             QStringLiteral("Error"));
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("good"))->subItems[2], QStringLiteral("jpg"));
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("one"))->subItems[2], QStringLiteral("None"));
    QCOMPARE(World().dialogs.shown.size(), std::size_t{1});
    const std::string& text = World().dialogs.shown[0].text;
    QVERIFY2(text.rfind("Cannot open file \"" + (dir / "broken") + "\". ", 0) == 0, text.c_str());
    QCOMPARE(World().dialogs.shown[0].caption, std::string(kApplicationTitle));

    // The repair never touches the unreadable file's row.
    form->btnBatchRename->click();
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("broken"))->subItems[3], Q(dir / "broken"));
    QVERIFY(fs::Exists(dir / "good.jpg"));
  }

  void repairRenamesAndTheRowsFollow() {
    TempDir dir;
    WriteFile(dir / "photo", kJpeg);
    WriteFile(dir / "right.JPG", kJpeg);
    WriteFile(dir / "wrong.png", kJpeg);
    WriteFile(dir / "taken", kJpeg);
    WriteFile(dir / "taken.jpg", "other");
    WriteFile(dir / "text", "plain");
    WriteFile(dir / "empty", "");
    test::MakeDirs(dir / "folder");
    Analyse(dir.Slash());
    QCOMPARE(form->PicFileListViewRows->rowCount(), 8);
    form->btnBatchRename->click();

    QVERIFY(fs::Exists(dir / "photo.jpg") && !fs::Exists(dir / "photo"));
    QVERIFY(fs::Exists(dir / "right.JPG") && !fs::Exists(dir / "right.JPG.jpg"));
    QVERIFY(fs::Exists(dir / "wrong.png.jpg"));
    QCOMPARE(ReadFile(dir / "taken"), kJpeg);
    QCOMPARE(ReadFile(dir / "taken.jpg"), std::string("other"));
    QVERIFY(fs::Exists(dir / "text") && fs::Exists(dir / "empty"));

    const Row* photo = RowNamed(form->PicFileListViewRows, QStringLiteral("photo.jpg"));
    QVERIFY(photo);
    QCOMPARE(photo->subItems[3], Q(dir / "photo.jpg"));
    QCOMPARE(photo->imageIndex, PCfilepic(".jpg"));
    QVERIFY(RowNamed(form->PicFileListViewRows, QStringLiteral("wrong.png.jpg")));
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("taken"))->subItems[3], Q(dir / "taken"));
    QCOMPARE(form->Gauge3->value(), form->Gauge3->maximum());

    // A second repair finds nothing left to do and changes nothing.
    const std::vector<Row> before = form->PicFileListViewRows->Rows();
    form->btnBatchRename->click();
    QVERIFY(!fs::Exists(dir / "photo.jpg.jpg"));
    QCOMPARE(form->PicFileListViewRows->Rows().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
      QCOMPARE(form->PicFileListViewRows->Rows()[i].subItems, before[i].subItems);
    QVERIFY(World().dialogs.shown.empty());
  }

  void doubleClickAppendsTheCaption() {
    TempDir dir;
    test::MakeDirs(dir / "deeper");
    Analyse(dir.Slash());
    QCOMPARE(form->PicFileListViewRows->rowCount(), 1);
    form->PicFileListViewDblClick();  // nothing selected: nothing happens
    QCOMPARE(form->PicDirectorPath->text(), Q(dir.Slash()));
    form->PicFileListView->selectRow(0);
    form->PicFileListViewDblClick();
    QCOMPARE(form->PicDirectorPath->text(), Q(dir.Slash() + "deeper"));
  }

  void openHandsTheTrimmedTextToTheShell() {
    form->PicDirectorPath->setText(QStringLiteral("  ") +
                                   Q(std::string(1, kPathSep) + "pics" + kPathSep + "a.jpg "));
    form->spSkinButton2->click();
    QCOMPARE(World().shell.opened,
             (std::vector<std::string>{std::string(1, kPathSep) + "pics" + kPathSep + "a.jpg"}));
    World().shell.opened.clear();
    form->PicDirectorPath->setText(QStringLiteral("   "));
    form->spSkinButton2->click();
    QVERIFY(World().shell.opened.empty());
  }

  void emptyEditOrMissingFolderGivesNoRows() {
    form->PicFileListViewRows->Reset({Row{QStringLiteral("old"), {}, 5, false, {}}});
    Analyse("");
    QCOMPARE(form->PicDirectorPath->text(), QString());
    QCOMPARE(form->PicFileListViewRows->rowCount(), 0);
    TempDir dir;
    Analyse(dir / "absent");
    QCOMPARE(form->PicFileListViewRows->rowCount(), 0);
    form->btnBatchRename->click();  // no rows: nothing to do
    QVERIFY(World().dialogs.shown.empty());
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::PictureTypesFormTest)
#include "PictureTypesFormTest.moc"
