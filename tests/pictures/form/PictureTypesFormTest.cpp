// The picture tab driven through its controls, on real temporary folders.
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <cstdio>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/BackgroundWork.h"
#include "app/QtGlue.h"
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

// Eight bytes that the analysis types as "jpg"; the first test also sees "8" in the size column of
// a file holding them. The length is passed so that the string is exactly these bytes.
const std::string kJpeg("\xFF\xD8\xFF\xE0jpeg", 8);
// The length of 20 is needed because the literal holds embedded zero bytes, and a plain C-string
// constructor would stop at the first of them. The analysis types this content as "webp" unless
// only classic types are asked for.
const std::string kWebp("RIFF\x1A\0\0\0WEBPVP8 \0\0\0\0", 20);

// Makes `count` files named p000000... that all need a repair.
void MakeManyPictures(const TempDir& dir, int count) {
  // Each file gets no extension, so the analysis marks every one of them for a repair. The cancel
  // test depends on that to see the renames counted.
  for (int i = 0; i < count; ++i) {
    char name[32];
    // The six-digit zero padding makes i = 42 give "p000042". Names stay in number order, and the
    // longest, "p029999", fits easily in 32 bytes.
    std::snprintf(name, sizeof name, "p%06d", i);
    WriteFile(dir / name, kJpeg);
  }
}

// Counts the entries whose name ends in the suffix and is strictly longer than it. With suffix
// ".jpg", "a.jpg" (5 > 4) counts, but an entry named just ".jpg" does not. Folders count too,
// because the type of an entry is not checked.
int CountEntriesEndingIn(const std::string& folder, const std::string& suffix) {
  int n = 0;
  fs::DirReader reader(folder);
  while (reader.Next())
    if (reader.Name().size() > suffix.size() &&
        reader.Name().compare(reader.Name().size() - suffix.size(), suffix.size(), suffix) == 0)
      ++n;
  return n;
}

// A linear search by caption that returns the first match, or nullptr. Several tests dereference
// the result at once, so they assume the caption is present.
const Row* RowNamed(RowModel* model, const QString& caption) {
  for (const Row& row : model->Rows())
    if (row.caption == caption) return &row;
  return nullptr;
}

}  // namespace

// QtTest calls init before each private slot and cleanup after it. Each test therefore starts from
// a window given by Open and ends with Close.
class PictureTypesFormTest : public QObject, test::FreshWindow {
  Q_OBJECT

 private:
  // The tests read rows and dialogs right after this returns. They rely on the click running the
  // whole analysis before control comes back.
  void Analyse(const std::string& folder) {
    form->PicDirectorPath->setText(ToQ(folder));
    form->btnFindPicType->click();
  }

 private slots:
  void init() { Open(); }
  void cleanup() { Close(); }

  // Checks the order of rows, the columns of each row, the icons, the end state of the progress
  // bar, and that a clean analysis shows no dialog.
  void analysisListsFoldersFirstThenTypedFiles() {
    TempDir dir;
    WriteFile(dir / "a.txt", "hello");
    WriteFile(dir / "photo", kJpeg);
    WriteFile(dir / "Logo.GIF", "GIF89a");
    WriteFile(dir / "sub/inner.bin", "BM");
    test::MakeDirs(dir / "other");
    // A fixed modification time lets the time column be compared with FormatScanTime of the same
    // value.
    test::SetMTime(dir / "photo", 1330938420);
    // A value in the second search edit checks that the analysis gives it a trailing separator as
    // well.
    form->EditFilePath->setText(QStringLiteral("big"));
    Analyse(dir.Path());

    // Both search edits got their trailing separator.
    QCOMPARE(form->PicDirectorPath->text(), ToQ(dir.Slash()));
    QCOMPARE(form->EditFilePath->text(), QStringLiteral("big") + QChar(kPathSep));
    const auto& rows = form->PicFileListViewRows->Rows();
    // The two folders and three files make five rows. "inner.bin" adds none, because the subfolder
    // is listed but not entered.
    QCOMPARE(rows.size(), std::size_t{5});
    // The folders come first. Each has only two sub-items: a single space in place of a size, and
    // a 16-character time.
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
    // A typed file has four columns: its size in bytes, its time, its type, and its full path.
    QCOMPARE(photo->subItems, (QStringList{QStringLiteral("8"), ToQ(FormatScanTime(1330938420)),
                                           QStringLiteral("jpg"), ToQ(dir / "photo")}));
    // A file without an extension gets the unknown-file icon. "Logo.GIF" below gets the icon for
    // the lower-case ".gif".
    QCOMPARE(photo->imageIndex, kUnknownFileIcon);
    const Row* logo = RowNamed(form->PicFileListViewRows, QStringLiteral("Logo.GIF"));
    QVERIFY(logo);
    QCOMPARE(logo->subItems[2], QStringLiteral("gif"));
    QCOMPARE(logo->imageIndex, PCfilepic(".gif"));
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("a.txt"))->subItems[2],
             QStringLiteral("None"));
    // The gauge standing at its maximum shows that the analysis ran to its end.
    QCOMPARE(form->Gauge3->value(), form->Gauge3->maximum());
    QVERIFY(World().dialogs.shown.empty());
  }

  void unreadableFilesAreMarkedAndReportedOnce() {
    TempDir dir;
    WriteFile(dir / "good", kJpeg);
    // One byte is too short for any signature, so the file is typed "None" and no dialog is raised
    // for it.
    WriteFile(dir / "one", "x");  // too short for any signature: typed, not an error
    // A link whose target does not exist, so reading through it fails.
    if (!fs::CreateSymlink(dir / "nowhere", dir / "broken", false)) QSKIP("symbolic links are refused here");
    // Wine makes the link on the host but lists no entry for a link that leads nowhere.
    if (test::UnderWine()) QSKIP("Wine lists no link that leads nowhere");
    Analyse(dir.Slash());
    // There are three rows: "broken" typed "Error" and the two readable files.
    QCOMPARE(form->PicFileListViewRows->rowCount(), 3);
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("broken"))->subItems[2],
             QStringLiteral("Error"));
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("good"))->subItems[2], QStringLiteral("jpg"));
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("one"))->subItems[2], QStringLiteral("None"));
    // Exactly one dialog is shown for the single unreadable file. Its text is checked in full
    // below.
    QCOMPARE(World().dialogs.shown.size(), std::size_t{1});
    const std::string& text = World().dialogs.shown[0].text;
    // In the window's words: the file and the system's reason.
    QCOMPARE(text, "读取“" + (dir / "broken") + "”失败：找不到该文件或文件夹。");
    QCOMPARE(World().dialogs.shown[0].caption, std::string(kApplicationTitle));

    // The repair never touches the unreadable file's row.
    form->btnBatchRename->click();
    // Column 3 still holds the old path, so the repair left this row as it was. The readable
    // "good" was still repaired.
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("broken"))->subItems[3], ToQ(dir / "broken"));
    QVERIFY(fs::Exists(dir / "good.jpg"));
  }

  // A FIFO with no writer, a socket and links to devices and to the FIFO are never opened: the
  // analysis ends, their rows say "Error" and the one box gives the reason; names holding line
  // breaks are typed and repaired like the others.
  void specialEntriesAreErrorsAndLineBreaksAreNames() {
#ifdef _WIN32
    QSKIP("FIFOs, sockets, device links and line breaks in names are POSIX things");
#else
    TempDir dir;
    WriteFile(dir / "photo", kJpeg);
    WriteFile(dir / "two\r\nlines", kJpeg);
    WriteFile(dir / "new\nline", kJpeg);
    // No process opens this FIFO for writing, so opening it for reading would block. The analysis
    // finishing at all shows that it was never opened.
    QVERIFY(mkfifo((dir / "fifo").c_str(), 0644) == 0);
    for (const auto& [link, target] : {std::pair<const char*, std::string>{"to-zero", "/dev/zero"},
                                       {"to-null", "/dev/null"},
                                       {"to-fifo", dir / "fifo"}})
      QVERIFY(fs::CreateSymlink(target, dir / link, false));
    Analyse(dir.Slash());
    // There are seven rows: three regular files, the FIFO, and three links.
    QCOMPARE(form->PicFileListViewRows->rowCount(), 7);
    for (const char* special : {"fifo", "to-zero", "to-null", "to-fifo"})
      QCOMPARE(RowNamed(form->PicFileListViewRows, QString::fromUtf8(special))->subItems[2],
               QStringLiteral("Error"));
    for (const char* name : {"photo", "two\r\nlines", "new\nline"})
      QCOMPARE(RowNamed(form->PicFileListViewRows, QString::fromUtf8(name))->subItems[2],
               QStringLiteral("jpg"));
    QCOMPARE(World().dialogs.shown.size(), std::size_t{1});
    const std::string& text = World().dialogs.shown[0].text;
    // The single dialog starts with the count of four unreadable entries and gives the
    // not-a-regular-file reason.
    QVERIFY2(text.rfind("4 个文件无法读取", 0) == 0, text.c_str());
    QVERIFY2(text.find("不是普通文件") != std::string::npos, text.c_str());
    form->btnBatchRename->click();
    QVERIFY(fs::Exists(dir / "two\r\nlines.jpg"));
    QVERIFY(fs::Exists(dir / "new\nline.jpg"));
    QVERIFY(fs::Exists(dir / "photo.jpg"));
    // The repair skips the entries typed "Error", so none of them gains an extension.
    QVERIFY(!fs::Exists(dir / "to-zero.jpg") && !fs::Exists(dir / "fifo.jpg"));
#endif
  }

  // Covers each case of the repair. A missing extension gets one. A right extension in another
  // case is kept. A wrong extension gets ".jpg" appended rather than replaced. A taken target is
  // not overwritten. Files typed "None" and folders are left alone.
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
    // Seven files and one folder give eight rows.
    QCOMPARE(form->PicFileListViewRows->rowCount(), 8);
    form->btnBatchRename->click();

    QVERIFY(fs::Exists(dir / "photo.jpg") && !fs::Exists(dir / "photo"));
    // "right.JPG" already matches its type regardless of case, so it gets no second extension.
    QVERIFY(fs::Exists(dir / "right.JPG") && !fs::Exists(dir / "right.JPG.jpg"));
    QVERIFY(fs::Exists(dir / "wrong.png.jpg"));
    // Neither side of the taken pair changes. "taken.jpg" keeps its different content.
    QCOMPARE(ReadFile(dir / "taken"), kJpeg);
    QCOMPARE(ReadFile(dir / "taken.jpg"), std::string("other"));
    QVERIFY(fs::Exists(dir / "text") && fs::Exists(dir / "empty"));

    const Row* photo = RowNamed(form->PicFileListViewRows, QStringLiteral("photo.jpg"));
    QVERIFY(photo);
    QCOMPARE(photo->subItems[3], ToQ(dir / "photo.jpg"));
    // After the rename, the row shows the new caption and path, and its icon is now looked up by
    // the new ".jpg".
    QCOMPARE(photo->imageIndex, PCfilepic(".jpg"));
    QVERIFY(RowNamed(form->PicFileListViewRows, QStringLiteral("wrong.png.jpg")));
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("taken"))->subItems[3], ToQ(dir / "taken"));
    QCOMPARE(form->Gauge3->value(), form->Gauge3->maximum());

    // A second repair finds nothing left to do and changes nothing.
    const std::vector<Row> before = form->PicFileListViewRows->Rows();
    form->btnBatchRename->click();
    QVERIFY(!fs::Exists(dir / "photo.jpg.jpg"));
    QCOMPARE(form->PicFileListViewRows->Rows().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
      QCOMPARE(form->PicFileListViewRows->Rows()[i].subItems, before[i].subItems);
    // One question before the first repair; the second had nothing to ask about. Each repair
    // then names the file it left as it was, with why.
    QCOMPARE(World().dialogs.shown.size(), std::size_t{3});
    QCOMPARE(World().dialogs.shown[0].kind, std::string("question"));
    for (std::size_t i : {1u, 2u}) {
      QCOMPARE(World().dialogs.shown[i].kind, std::string("information"));
      QCOMPARE(World().dialogs.shown[i].text,
               std::string("以下 1 个文件没有修改后缀名：\ntaken：已存在同名的“taken.jpg”，不会替换它"));
    }
  }

  // Files that changed between the analysis and the repair keep their names, and the report
  // names each with what it is now: a link, a folder, another file, or gone; the system's
  // refusal in its Chinese words.
  void theRepairReportNamesEverySkippedFileWithWhy() {
    // "elsewhere" serves only as the target of the link made below. It is left unticked, so the
    // repair does not rename it.
    TempDir dir;
    for (const char* name : {"keep", "tolink", "tofolder", "replaced", "gone", "taken"})
      WriteFile(dir / name, kJpeg);
    WriteFile(dir / "elsewhere", kJpeg);
    Analyse(dir.Slash());
    // Changed after the analysis.
    QVERIFY(fs::DeleteFile(dir / "tolink"));
#ifdef _WIN32
    // Wine makes no links of its own (what it reports as one is not dependable): natively only.
    QSKIP("links are made natively only");
#else
    // "tolink" becomes a link after the analysis had read it as a regular file.
    if (!fs::CreateSymlink(dir / "elsewhere", dir / "tolink", false))
      QSKIP("symbolic links are refused here");
#endif
    QVERIFY(fs::DeleteFile(dir / "tofolder"));
    test::MakeDirs(dir / "tofolder");
    // Another file made while the first still stands, so that it cannot take over its identity.
    WriteFile(dir / "elsewhere2", kJpeg);
    QVERIFY(fs::DeleteFile(dir / "replaced"));
    QVERIFY(fs::MoveFile(dir / "elsewhere2", dir / "replaced"));
    QVERIFY(fs::DeleteFile(dir / "gone"));
    // The target name is taken only after the analysis, so the repair meets it first when it
    // renames.
    WriteFile(dir / "taken.jpg", "someone else's");
    const Row* elsewhere = RowNamed(form->PicFileListViewRows, QStringLiteral("elsewhere"));
    QVERIFY(elsewhere);
    // Only the rows of this test's files (not "elsewhere") are chosen.
    for (int i = 0; i < form->PicFileListViewRows->rowCount(); ++i)
      form->PicFileListViewRows->At(i).checked =
          form->PicFileListViewRows->At(i).caption != QStringLiteral("elsewhere");
    form->btnBatchRename->click();

    QVERIFY(fs::Exists(dir / "keep.jpg"));
    QCOMPARE(ReadFile(dir / "taken.jpg"), std::string("someone else's"));
    QVERIFY(fs::Exists(dir / "tolink") && !fs::Exists(dir / "tolink.jpg"));
    QVERIFY(!fs::Exists(dir / "tofolder.jpg") && !fs::Exists(dir / "replaced.jpg"));
    // Two dialogs are shown: the question before the repair and the report after it.
    QCOMPARE(World().dialogs.shown.size(), std::size_t{2});
    const std::string report = World().dialogs.shown[1].text;
    QCOMPARE(World().dialogs.shown[1].kind, std::string("information"));
    for (const char* line :
         {"\ntaken：已存在同名的“taken.jpg”，不会替换它", "\ntolink：它现在是一个链接，链接不会被改名",
          "\ntofolder：它现在是一个文件夹", "\nreplaced：分析之后它已被另一个文件替换或改变",
          "\ngone：分析之后它已被移走或删除"})
      QVERIFY2(report.find(line) != std::string::npos, report.c_str());
    // The five files left unrenamed are taken, tolink, tofolder, replaced and gone. "keep", the
    // one renamed, must not be named in the report.
    QVERIFY2(report.starts_with("以下 5 个文件没有修改后缀名："), report.c_str());
    QVERIFY2(report.find("keep") == std::string::npos, report.c_str());
    QVERIFY2(form->spSkinLabel1->text().startsWith(QStringLiteral("修复完成：已修改 1 个文件，4 个未修改")),
             qPrintable(form->spSkinLabel1->text()));
  }

  void doubleClickAppendsTheCaption() {
    TempDir dir;
    test::MakeDirs(dir / "deeper");
    Analyse(dir.Slash());
    // The only row is the folder "deeper".
    QCOMPARE(form->PicFileListViewRows->rowCount(), 1);
    // Without a selection the double click returns without touching the path.
    form->PicFileListViewDblClick();  // nothing selected: nothing happens
    QCOMPARE(form->PicDirectorPath->text(), ToQ(dir.Slash()));
    form->PicFileListView->selectRow(0);
    form->PicFileListViewDblClick();
    // The caption is appended to the path as it stands, without a trailing separator.
    QCOMPARE(form->PicDirectorPath->text(), ToQ(dir.Slash() + "deeper"));
  }

  void openHandsTheTrimmedTextToTheShell() {
    // Leading and trailing spaces are trimmed before the text reaches the shell service.
    form->PicDirectorPath->setText(QStringLiteral("  ") +
                                   ToQ(std::string(1, kPathSep) + "pics" + kPathSep + "a.jpg "));
    form->spSkinButton2->click();
    QCOMPARE(World().shell.opened,
             (std::vector<std::string>{std::string(1, kPathSep) + "pics" + kPathSep + "a.jpg"}));
    World().shell.opened.clear();
    // Text of spaces only trims to nothing, and nothing is opened.
    form->PicDirectorPath->setText(QStringLiteral("   "));
    form->spSkinButton2->click();
    QVERIFY(World().shell.opened.empty());
  }

  // Shows that the classic-only box narrows what is recognised, and that the counts line follows
  // it.
  void extendedTypesCountLineAndTheClassicTick() {
    TempDir dir;
    WriteFile(dir / "phone", kWebp);
    WriteFile(dir / "a", kJpeg);
    WriteFile(dir / "b.jpg", kJpeg);
    WriteFile(dir / "notes", "plain text");
    QVERIFY(!form->PicClassicOnly->isChecked());
    QCOMPARE(form->PicClassicOnly->text(), QStringLiteral("仅识别经典格式"));
    Analyse(dir.Slash());
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("phone"))->subItems[2],
             QStringLiteral("webp"));
    // "a" and "b.jpg" make jpg 2, "phone" makes webp 1, and "notes" makes None 1.
    QCOMPARE(form->PicTypeCounts->text(), QStringLiteral("jpg 2 · webp 1 · None 1"));
    QCOMPARE(form->spSkinLabel1->text(), QStringLiteral("可以修复没用正确扩展名的图片文件"));

    // With classic types only, the webp content is no longer recognised. "phone" becomes "None",
    // so None rises to 2.
    form->PicClassicOnly->setChecked(true);
    Analyse(dir.Slash());
    QCOMPARE(RowNamed(form->PicFileListViewRows, QStringLiteral("phone"))->subItems[2],
             QStringLiteral("None"));
    QCOMPARE(form->PicTypeCounts->text(), QStringLiteral("jpg 2 · None 2"));
  }

  void repairAsksWithCountAndNamesFirst() {
    TempDir dir;
    // Seven files without an extension, plus "right.jpg" already right and "web.png" with webp
    // content. That makes 7 + 1 = 8 files due.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) WriteFile(dir / name, kJpeg);
    WriteFile(dir / "right.jpg", kJpeg);
    WriteFile(dir / "web.png", kWebp);
    Analyse(dir.Slash());
    // The fake dialog answers No, so the repair must stop after the question.
    World().dialogs.answerYes = false;
    form->btnBatchRename->click();
    QCOMPARE(World().dialogs.shown.size(), std::size_t{1});
    const std::string& question = World().dialogs.shown[0].text;
    QCOMPARE(World().dialogs.shown[0].kind, std::string("question"));
    QVERIFY2(question.rfind("将修改 8 个文件的后缀名：\n", 0) == 0, question.c_str());
    // The first few in list order, then a mark that more follow.
    int shownNames = 0;
    for (const Row& row : form->PicFileListViewRows->Rows()) {
      const std::string name = row.caption.toStdString();
      if (name == "right.jpg") continue;
      // Each due file appears in the question as "name → name.type". "right.jpg" is skipped
      // because it is not due.
      const std::string line = name + " → " + name + "." + row.subItems[2].toStdString() + "\n";
      if (question.find(line) != std::string::npos) ++shownNames;
    }
    // Only five of the eight names are listed, followed by an ellipsis mark.
    QCOMPARE(shownNames, 5);
    QVERIFY2(question.find("……") != std::string::npos, question.c_str());
    // No: nothing is renamed.
    QCOMPARE(CountEntriesEndingIn(dir.Path(), ".jpg"), 1);
    QVERIFY(fs::Exists(dir / "web.png") && !fs::Exists(dir / "web.png.webp"));

    World().dialogs.answerYes = true;
    form->btnBatchRename->click();
    // After Yes, the seven new names plus "right.jpg" give eight. "web.png" gets ".webp" appended.
    QCOMPARE(CountEntriesEndingIn(dir.Path(), ".jpg"), 8);
    QVERIFY(fs::Exists(dir / "web.png.webp"));
    QCOMPARE(form->spSkinLabel1->text(), QStringLiteral("修复完成：已修改 8 个文件"));
  }

  void onlyTickedRowsAreRepairedWhenAnyIsTicked() {
    TempDir dir;
    for (const char* name : {"a", "b", "c", "d"}) WriteFile(dir / name, kJpeg);
    Analyse(dir.Slash());
    RowModel* rows = form->PicFileListViewRows;
    for (int i = 0; i < rows->rowCount(); ++i) {
      const QString caption = rows->At(i).caption;
      if (caption == QStringLiteral("b") || caption == QStringLiteral("d"))
        QVERIFY(rows->setData(rows->index(i, 0), Qt::Checked, Qt::CheckStateRole));
    }
    form->btnBatchRename->click();
    QCOMPARE(World().dialogs.shown.size(), std::size_t{1});
    // Because some rows are ticked, the question counts only those two and the unticked "a" and
    // "c" stay as they are.
    QVERIFY(World().dialogs.shown[0].text.rfind("将修改 2 个文件的后缀名：\n", 0) == 0);
    QVERIFY(fs::Exists(dir / "a") && fs::Exists(dir / "c"));
    QVERIFY(fs::Exists(dir / "b.jpg") && fs::Exists(dir / "d.jpg"));
    QCOMPARE(CountEntriesEndingIn(dir.Path(), ".jpg"), 2);
  }

  // Long work shows its progress and stops on Cancel (the button or Esc); the status then says
  // what was done and what was not.
  void cancelStopsTheAnalysisAndTheRepair() {
    TempDir dir;
    // Enough files for the work to be seen and stopped part way; under Wine every file costs many
    // times more, so fewer do.
#ifdef _WIN32
    const int total = 3000;
#else
    // With 30000 files the work lasts long enough for the 2 ms timer to catch it part way.
    const int total = 30000;
#endif
    MakeManyPictures(dir, total);
    // The window is shown, on the picture tab and active, so that the Esc key event reaches it.
    form->show();
    form->PageControl1->setCurrentWidget(form->spSkinTabSheet2);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    struct Case {
      const char* what;
      QPushButton* start;
      QString progressPrefix;
      bool byEsc;
    };
    // The analysis is cancelled with the button and the repair with Esc, so both ways of
    // cancelling are covered.
    const Case cases[] = {
        {"analysis", form->btnFindPicType, QStringLiteral("正在分析 "), false},
        {"repair", form->btnBatchRename, QStringLiteral("正在修复 "), true},
    };
    for (const Case& c : cases) {
      if (std::string(c.what) == "repair") {
        form->PicDirectorPath->setText(ToQ(dir.Slash()));
        // The repair needs every row, so a full, uncancelled analysis is run first.
        form->btnFindPicType->click();  // a whole analysis first
        QCOMPARE(form->PicFileListViewRows->rowCount(), total);
      } else {
        form->PicDirectorPath->setText(ToQ(dir.Slash()));
      }
      // Watches the window while the work runs, and cancels once progress is on show.
      bool sawProgress = false;
      bool sawCancelEnabled = false;
      QTimer watch;
      // The timer fires while the start click is still running. This only works if the work runs
      // in the background and events keep being processed.
      watch.setInterval(2);
      connect(&watch, &QTimer::timeout, [&] {
        // Acts only while the work runs and only once, so a single cancel is sent.
        if (!BackgroundWorkRunning() || sawProgress) return;
        // Notes whether Cancel was enabled and the start button disabled while the work ran.
        sawCancelEnabled = form->PicCancel->isEnabled() && !c.start->isEnabled();
        // Waits until the status shows the progress prefix and the gauge has moved above zero
        // before cancelling.
        if (!form->spSkinLabel1->text().startsWith(c.progressPrefix) || form->Gauge3->value() <= 0) return;
        sawProgress = true;
        if (c.byEsc)
          QTest::keyClick(form.get(), Qt::Key_Escape);
        else
          form->PicCancel->click();
      });
      watch.start();
      c.start->click();
      watch.stop();
      QVERIFY2(sawProgress, c.what);
      QVERIFY2(sawCancelEnabled, c.what);
      // Once the work ends, the buttons are restored: Cancel is disabled and start is enabled
      // again.
      QVERIFY(!form->PicCancel->isEnabled() && c.start->isEnabled());
      const QString status = form->spSkinLabel1->text();
      const QRegularExpression done(
          std::string(c.what) == "analysis"
              ? QStringLiteral("^分析已取消：已分析 (\\d+) 个文件，未分析 (\\d+) 个文件$")
              : QStringLiteral("^修复已取消：已修改 (\\d+) 个文件，未处理 (\\d+) 个文件$"));
      const QRegularExpressionMatch m = done.match(status);
      QVERIFY2(m.hasMatch(), qPrintable(status));
      const int did = m.captured(1).toInt();
      const int left = m.captured(2).toInt();
      QVERIFY2(left > 0, qPrintable(status));
      // The done and left counts must add up to the total. For example, 12000 analysed plus 18000
      // not analysed equals 30000.
      QCOMPARE(did + left, total);
      if (std::string(c.what) == "analysis") {
        // After a cancelled analysis there is one row per file analysed. After a cancelled repair
        // there is one ".jpg" entry per file renamed.
        QCOMPARE(form->PicFileListViewRows->rowCount(), did);
      } else {
        QCOMPARE(CountEntriesEndingIn(dir.Path(), ".jpg"), did);
      }
    }
  }

  // Space ticks the selected rows (and clears them when all are ticked); the row menu ticks or
  // clears them all; the repair then takes the ticked rows.
  void spaceAndTheRowMenuTickTheRows() {
    TempDir dir;
    for (const char* name : {"a", "b", "c", "d"}) WriteFile(dir / name, kJpeg);
    Analyse(dir.Slash());
    QCOMPARE(form->PicFileListViewRows->rowCount(), 4);
    // Returns the sorted captions of the ticked rows, so comparisons do not depend on row order.
    auto ticked = [&] {
      QStringList names;
      for (const Row& row : form->PicFileListViewRows->Rows())
        if (row.checked) names << row.caption;
      names.sort();
      return names;
    };
    // Replaces the selection with the rows whose captions are given. Each row is selected as a
    // whole.
    auto select = [&](std::initializer_list<const char*> names) {
      form->PicFileListView->clearSelection();
      for (int i = 0; i < form->PicFileListViewRows->rowCount(); ++i)
        for (const char* name : names)
          if (form->PicFileListViewRows->At(i).caption == QString::fromUtf8(name))
            form->PicFileListView->selectionModel()->select(
                form->PicFileListViewRows->index(i, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // Extended selection lets several rows be selected at once.
    form->PicFileListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    select({"b", "c"});
    QTest::keyClick(form->PicFileListView, Qt::Key_Space);
    QCOMPARE(ticked(), (QStringList{"b", "c"}));
    select({"c", "d"});  // not all ticked: both get ticks
    QTest::keyClick(form->PicFileListView, Qt::Key_Space);
    QCOMPARE(ticked(), (QStringList{"b", "c", "d"}));
    QTest::keyClick(form->PicFileListView, Qt::Key_Space);  // all ticked: cleared
    // Space clears the ticks of "c" and "d", so only "b", ticked earlier, remains.
    QCOMPARE(ticked(), (QStringList{"b"}));

    // The row menu: all, then none, then all again, and the repair takes them all.
    // The menu of the row of "a" (a selected row keeps the selection).
    auto menuAction = [&](const QString& text) {
      // Finds the row of "a" by caption. It assumes "a" is listed.
      int rowA = 0;
      while (form->PicFileListViewRows->At(rowA).caption != QStringLiteral("a")) ++rowA;
      const QPoint at = form->PicFileListView->visualRect(form->PicFileListViewRows->index(rowA, 0)).center();
      // The menu returned for that point is owned here and deleted when the lambda returns.
      std::unique_ptr<QMenu> menu(form->RowMenu(form->PicFileListView, at));
      QVERIFY(menu);
      // Action texts include the tab and the shortcut, so the text must match in full.
      for (QAction* action : menu->actions())
        if (action->text() == text) {
          action->trigger();
          return;
        }
      // QFAIL returns from the lambda, which fails the current test.
      QFAIL(qPrintable(text + " is not in the menu"));
    };
    form->show();
    menuAction(QString::fromUtf8("全部勾选\tCtrl+T"));
    QCOMPARE(ticked(), (QStringList{"a", "b", "c", "d"}));
    menuAction(QString::fromUtf8("全部不勾选\tCtrl+Shift+T"));
    QCOMPARE(ticked(), QStringList{});
    select({"a"});
    menuAction(QString::fromUtf8("勾选选中的行\tSpace"));
    // With only "a" selected, ticking the selected rows ticks "a" alone.
    QCOMPARE(ticked(), QStringList{"a"});
    form->btnBatchRename->click();
    QVERIFY(fs::Exists(dir / "a.jpg"));
    // The repair takes only the ticked "a". The other three keep their names.
    QVERIFY(fs::Exists(dir / "b") && fs::Exists(dir / "c") && fs::Exists(dir / "d"));
  }

  void emptyEditOrMissingFolderGivesNoRows() {
    // A leftover row placed beforehand shows that an analysis of an empty path clears the list.
    form->PicFileListViewRows->Reset({Row{QStringLiteral("old"), {}, 5, false, {}}});
    // An empty path gets no trailing separator and gives no rows.
    Analyse("");
    QCOMPARE(form->PicDirectorPath->text(), QString());
    QCOMPARE(form->PicFileListViewRows->rowCount(), 0);
    TempDir dir;
    // A folder that does not exist also gives no rows.
    Analyse(dir / "absent");
    QCOMPARE(form->PicFileListViewRows->rowCount(), 0);
    // With no rows the repair shows no question and no report.
    form->btnBatchRename->click();  // no rows: nothing to do
    QVERIFY(World().dialogs.shown.empty());
  }
};

}  // namespace zelvo

// QTEST_MAIN supplies main and runs each private slot. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(zelvo::PictureTypesFormTest)
#include "PictureTypesFormTest.moc"
