// The copy, paste and delete buttons of the file-manager tab, driven through the window with
// fake services on real temporary folders.
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/BackgroundWork.h"
#include "app/RowModel.h"
#include "app/TreeNodes.h"
#include "app/UnitMain.h"
#include "fileops/PathParts.h"
#include "fileops/StubbornEntries.h"
#include "fileops/TreeSnapshot.h"
#include "platform/Fs.h"
#include "support/EnvVar.h"
#include "support/FakeServices.h"
#include "support/FormProbe.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace zelvo {
namespace {

using test::ReadFile;
using test::SnapshotTree;
using test::TempDir;
using test::WriteFile;

constexpr int kTextIcon = 20;
// A file that takes a while to copy (its bytes are real, not holes).
constexpr std::size_t kBigFile = std::size_t{256} << 20;
// One that takes long enough for the gauge to move before it is copied.
constexpr uint64_t kHugeFile = uint64_t{1} << 30;

// Writes `size` bytes of real data (no holes) in pieces.
void WriteBigFile(const std::string& path, uint64_t size) {
  test::MakeDirs(FolderPart(path));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  QVERIFY(file);
  const std::string chunk(std::size_t{8} << 20, 'z');
  for (uint64_t written = 0; written < size; written += chunk.size())
    QCOMPARE(std::fwrite(chunk.data(), 1, chunk.size(), file), chunk.size());
  std::fclose(file);
}

Row FileRow(const std::string& name, int icon = kTextIcon) {
  Row r;
  r.caption = QString::fromStdString(name);
  r.subItems = {QStringLiteral("1"), QStringLiteral("2024-01-01 00:00")};
  r.imageIndex = icon;
  r.listedName = r.caption;
  return r;
}

Row FolderRow(const std::string& name) {
  Row r = FileRow(name, 4);
  r.subItems[0] = QStringLiteral(" ");
  return r;
}

Row DriveRow(const std::string& name, int icon) {
  Row r = FileRow(name, icon);
  r.subItems = {QStringLiteral(" "), QString()};
  return r;
}

// The window with fake services, and what the tests do to it.
struct Window {
  // The home trash of this window's moves to the trash: never the user's own.
  TempDir home;
  test::EnvVar data{"XDG_DATA_HOME", home / "data"};
  test::FakeWorld world;
  TFormMain form{world.services()};

  // Shows `rows` as the listing of `folder` ("" for the drive list).
  void List(const std::string& folder, std::vector<Row> rows) {
    FormProbe::ListedFolder(form) = folder;
    FormProbe::LocalListing(form) = 1;
    form.ListView1Rows->Reset(std::move(rows));
    form.ListView1->clearSelection();
  }
  void Select(std::initializer_list<int> rows) {
    for (int r : rows)
      form.ListView1->selectionModel()->select(form.ListView1Rows->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  void SelectAll() { form.ListView1->selectAll(); }
  // Lists `folder`, selects the rows and presses copy.
  void Copy(const std::string& folder, std::vector<Row> rows) {
    List(folder, std::move(rows));
    SelectAll();
    form.FileToolButton2Click();
  }
  void Paste(const std::string& folder) {
    List(folder, {});
    form.FileToolButton3Click();
  }
  std::string Status() const { return form.ZhuanTai->text().toStdString(); }
  // The texts of the error boxes shown so far.
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const auto& shown : world.dialogs.shown)
      if (shown.kind == "error") texts.push_back(shown.text);
    return texts;
  }
  void SetStatus(const std::string& text) { form.ZhuanTai->setText(QString::fromStdString(text)); }
  std::string& CopyList() { return FormProbe::CopyList(form); }

  // Lists `folder` through the tree, as a user would: a drive node for the root and one folder
  // node per part of the path below it, the last one selected. POSIX paths only.
  void ListThroughTree(const std::string& folder) {
    QTreeWidgetItem* node = tree::AddNode(form.TreeView1->topLevelItem(0), QStringLiteral("/"), 1, 1);
    std::size_t start = 1;
    while (start < folder.size()) {
      std::size_t end = folder.find('/', start);
      if (end == std::string::npos) end = folder.size();
      if (end > start)
        node = tree::AddNode(node, QString::fromStdString(folder.substr(start, end - start)),
                             tree::kFolderImage, tree::kFolderSelectedImage);
      start = end + 1;
    }
    form.TreeView1->setCurrentItem(node);
  }
  // Selects the listed row of that name.
  void SelectNamed(const std::string& name) {
    for (int i = 0; i < form.ListView1Rows->rowCount(); ++i)
      if (form.ListView1Rows->At(i).listedName.toStdString() == name) Select({i});
  }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const Row& r : form.ListView1Rows->Rows()) names.push_back(r.listedName.toStdString());
    return names;
  }
};

std::string Q(const std::string& s) {
  return "\"" + s + "\"";
}

}  // namespace

class FileOpsFormTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- copy ----

  void CopyCollectsSelectedFilesAndFoldersInListOrder() {
    TempDir dir;
    Window w;
    w.List(dir.Slash(), {FileRow("x.txt"), FolderRow("sub"), FileRow("y.bin", 5), FileRow("skip.txt")});
    w.SetStatus("before");
    w.Select({0, 1, 2});
    w.form.FileToolButton2Click();
    QCOMPARE(w.CopyList(), dir / "x.txt" + "\r\n" + dir / "sub" + kPathSep + "\r\n" + dir / "y.bin" + "\r\n");
    QCOMPARE(w.Status(), std::string("已复制 3 项"));
  }

  void CopyWithoutSelectionDoesNothing() {
    TempDir dir;
    Window w;
    w.List(dir.Slash(), {FileRow("x.txt")});
    w.SetStatus("before");
    w.form.FileToolButton2Click();
    QCOMPARE(w.CopyList(), std::string());
    QCOMPARE(w.Status(), std::string("before"));
  }

  void CopyTakesTheListedNameNotTheCaption() {
    TempDir dir;
    Window w;
    Row edited = FileRow("real.txt");
    edited.caption = QStringLiteral("shown.txt");
    w.Copy(dir.Slash(), {edited});
    QCOMPARE(w.CopyList(), dir / "real.txt" + "\r\n");
  }

  void NamesWithLineBreaksAreNotCollected() {
    TempDir dir;
    Window w;
    w.Copy(dir.Slash(), {FileRow("a\nb.txt"), FolderRow("c\rd"), FileRow("ok.txt")});
    QCOMPARE(w.CopyList(), dir / "ok.txt" + "\r\n");
  }

  // A drive row is refused before anything, with the reason; the copy list keeps what it held.
  void DriveRowsAreRefusedWithTheReason() {
    Window w;
    w.CopyList() = "/kept.txt\r\n";
    w.Copy("", {DriveRow("C:", 0), DriveRow("D:", 1), DriveRow("E:", 2), DriveRow("F:", 3)});
    QCOMPARE(w.CopyList(), std::string("/kept.txt\r\n"));
    QCOMPARE(QString::fromStdString(w.Status()),
             QString::fromUtf8("复制: 驱动器不能复制，请打开驱动器后选择其中的文件或文件夹"));
    w.form.FileCutClick();
    QCOMPARE(QString::fromStdString(w.Status()),
             QString::fromUtf8("剪切: 驱动器不能剪切，请打开驱动器后选择其中的文件或文件夹"));
    QVERIFY(!FormProbe::CopyIsCut(w.form));
  }

  // ---- cut ----

  // Cut and paste moves the entries; the cut is used up by the paste.
  void CutAndPasteMovesTheEntries() {
    TempDir dir;
    WriteFile(dir / "a.txt", "a");
    WriteFile(dir / "sub/in.txt", "in");
    test::MakeDirs(dir / "dst");
    Window w;
    w.List(dir.Slash(), {FolderRow("sub"), FileRow("a.txt")});
    w.SelectAll();
    w.form.FileCutClick();
    QCOMPARE(QString::fromStdString(w.Status()), QString::fromUtf8("已剪切 2 项，粘贴时将移动它们"));
    QVERIFY(FormProbe::CopyIsCut(w.form));
    w.Paste(dir / "dst" + kPathSep);
    QCOMPARE(SnapshotTree(dir.Path()),
             (std::vector<std::string>{"d dst/", "d dst/sub/", "f dst/a.txt = a", "f dst/sub/in.txt = in"}));
    QCOMPARE(QString::fromStdString(w.Status()), QString::fromUtf8("移动完成：已移动 2 项，未移动 0 项"));
    QVERIFY(w.Errors().empty());
    QCOMPARE(w.CopyList(), std::string());
    QVERIFY(!FormProbe::CopyIsCut(w.form));
    // A second paste has nothing left to move.
    w.Paste(dir.Slash());
    QCOMPARE(SnapshotTree(dir / "dst").size(), std::size_t(3));
  }

  // What cannot be moved stays where it was, and the error box says why in the user's words;
  // the cut stays for another try.
  void ACutThatCannotMoveSaysWhyAndKeepsEverything() {
    TempDir dir;
    WriteFile(dir / "a.txt", "mine");
    WriteFile(dir / "sub/in.txt", "in");
    WriteFile(dir / "dst/a.txt", "theirs");
    const auto before = SnapshotTree(dir.Path());
    Window w;
    struct Case {
      Row row;
      std::string into;
      const char* why;
    };
    for (const Case& c : {Case{FolderRow("sub"), dir / "sub/", "目标文件夹就是它本身或位于它里面"},
                          Case{FileRow("a.txt"), dir / "dst/", "目标文件夹中已有同名的项目"}}) {
      w.world.dialogs.shown.clear();
      w.List(dir.Slash(), {c.row});
      w.SelectAll();
      w.form.FileCutClick();
      w.Paste(c.into);
      QCOMPARE(SnapshotTree(dir.Path()), before);
      const std::vector<std::string> errors = w.Errors();
      QCOMPARE(errors.size(), std::size_t(1));
      QVERIFY2(QString::fromStdString(errors[0]).contains(QString::fromUtf8(c.why)), errors[0].c_str());
      QCOMPARE(QString::fromStdString(w.Status()), QString::fromUtf8("移动完成：已移动 0 项，未移动 1 项"));
      QVERIFY(FormProbe::CopyIsCut(w.form));
      QVERIFY(!w.CopyList().empty());
    }
  }

  // ---- the row menu's paste ----

  // 粘贴 on a folder row pastes into that folder; on a file row into the listed folder.
  void PasteOnAFolderRowGoesIntoIt() {
    TempDir dir;
    WriteFile(dir / "x.txt", "x");
    test::MakeDirs(dir / "box");
    Window w;
    w.Copy(dir.Slash(), {FileRow("x.txt")});
    w.List(dir.Slash(), {FolderRow("box"), FileRow("x.txt")});
    auto paste = [&](int row) {
      const QRect place = w.form.ListView1->visualRect(w.form.ListView1Rows->index(row, 0));
      std::unique_ptr<QMenu> menu(w.form.RowMenu(w.form.ListView1, place.center()));
      QVERIFY(menu);
      for (QAction* action : menu->actions())
        if (action->text().startsWith(QString::fromUtf8("粘贴"))) action->trigger();
    };
    w.form.show();
    paste(0);
    QCOMPARE(ReadFile(dir / "box/x.txt"), std::string("x"));
    paste(1);
    QCOMPARE(ReadFile(dir / "复件(1)x.txt"), std::string("x"));
  }

  // A paste of a folder counts what it will copy first: the gauge moves by bytes and ends full.
  void APasteOfAFolderKnowsItsTotals() {
    TempDir dir;
    WriteFile(dir / "tree/a.bin", std::string(300000, 'a'));
    WriteFile(dir / "tree/deep/b.bin", std::string(500000, 'b'));
    test::MakeDirs(dir / "dst");
    Window w;
    w.Copy(dir.Slash(), {FolderRow("tree")});
    w.form.Gauge1->setValue(0);
    w.Paste(dir / "dst/");
    QCOMPARE(w.form.Gauge1->value(), w.form.Gauge1->maximum());
    QVERIFY(w.form.Gauge1->maximum() > 0);
    QCOMPARE(ReadFile(dir / "dst/tree/deep/b.bin").size(), std::size_t(500000));
  }

  // ---- paste ----

  void PasteIntoTheOwnFolderNumbersTheCopies() {
    TempDir dir;
    WriteFile(dir / "x.txt", "x");
    Window w;
    w.Copy(dir.Slash(), {FileRow("x.txt")});
    w.Paste(dir.Slash());
    QCOMPARE(ReadFile(dir / "复件(1)x.txt"), std::string("x"));
    QCOMPARE(w.Status(), "粘贴文件: " + Q(dir / "x.txt") + " 成功!");
    w.Paste(dir.Slash());
    QCOMPARE(ReadFile(dir / "复件(2)x.txt"), std::string("x"));
    QCOMPARE(SnapshotTree(dir.Path()),
             (std::vector<std::string>{"f x.txt = x", "f 复件(1)x.txt = x", "f 复件(2)x.txt = x"}));
  }

  void PasteAFolderIntoItsParentCopiesTheWholeTree() {
    TempDir dir;
    for (const char* f : {"sub/a.txt", "sub/m/b.txt", "sub/m/n/c.txt", "sub/z.txt"}) WriteFile(dir / f, f);
    test::MakeDirs(dir / "sub/empty");
    const auto original = SnapshotTree(dir / "sub");
    Window w;
    w.Copy(dir.Slash(), {FolderRow("sub")});
    w.Paste(dir.Slash());
    QCOMPARE(SnapshotTree(dir / "复件(1)sub"), original);
    QCOMPARE(SnapshotTree(dir / "sub"), original);
  }

  // The copy list is a clipboard: a second copy replaces the first.
  void OnlyTheFileCopiedLastIsPasted() {
    TempDir dir;
    WriteFile(dir / "a/x.txt", "from a");
    WriteFile(dir / "b/x.txt", "from b");
    test::MakeDirs(dir / "c");
    Window w;
    w.Copy(dir / "a" + kPathSep, {FileRow("x.txt")});
    w.Copy(dir / "b" + kPathSep, {FileRow("x.txt")});
    w.Paste(dir / "c" + kPathSep);
    QCOMPARE(SnapshotTree(dir / "c"), std::vector<std::string>{"f x.txt = from b"});
  }

  void ASecondCopyReplacesTheFirst() {
    TempDir dir;
    WriteFile(dir / "a/p.txt", "p");
    WriteFile(dir / "a/q/inner.txt", "q");
    test::MakeDirs(dir / "c");
    Window w;
    w.Copy(dir / "a" + kPathSep, {FileRow("p.txt")});
    w.Copy(dir / "a" + kPathSep, {FolderRow("q")});
    w.Paste(dir / "c" + kPathSep);
    w.Paste(dir / "c" + kPathSep);
    QCOMPARE(SnapshotTree(dir / "c"), (std::vector<std::string>{"d q/", "d 复件(1)q/", "f q/inner.txt = q",
                                                                "f 复件(1)q/inner.txt = q"}));
  }

  void PasteBeforeAnyListingDoesNothing() {
    TempDir dir;
    WriteFile(dir / "a/x.txt", "x");
    Window w;
    w.CopyList() = dir / "a/x.txt" + "\r\n";
    FormProbe::ListedFolder(w.form) = dir.Slash();
    QCOMPARE(FormProbe::LocalListing(w.form), uint8_t{0});
    w.form.FileToolButton3Click();
    QCOMPARE(SnapshotTree(dir.Path()), (std::vector<std::string>{"d a/", "f a/x.txt = x"}));
    QCOMPARE(w.Status(), std::string("状态栏"));
    QCOMPARE(w.CopyList(), dir / "a/x.txt" + "\r\n");
  }

  void PasteWhileTheDriveListIsShownOnlySaysSo() {
    TempDir dir;
    WriteFile(dir / "a/x.txt", "x");
    Window w;
    w.Copy(dir / "a" + kPathSep, {FileRow("x.txt")});
    w.Paste("");
    QCOMPARE(w.Status(), std::string("粘贴: 请先打开要粘贴到的文件夹"));
    QCOMPARE(SnapshotTree(dir.Path()), (std::vector<std::string>{"d a/", "f a/x.txt = x"}));
  }

  void AFolderIsNotPastedIntoItsOwnSubfolder() {
    TempDir dir;
    WriteFile(dir / "sub/a.txt", "a");
    WriteFile(dir / "sub/inner/b.txt", "b");
    WriteFile(dir / "other.txt", "o");
    const auto before = SnapshotTree(dir / "sub");
    Window w;
    w.Copy(dir.Slash(), {FolderRow("sub"), FileRow("other.txt")});
    // The file is pasted first (listed last), then the folder is refused.
    w.Paste(dir / "sub/inner" + kPathSep);
    QCOMPARE(w.Status(), "粘贴: " + (dir / "sub") + kPathSep + " 错误!");
    // The refusal is told in one box, in the window's words.
    QCOMPARE(w.Errors(), std::vector<std::string>{"拒绝把“" + (dir / "sub") + kPathSep + "”复制到“" +
                                                  (dir / "sub/inner") + kPathSep +
                                                  "”：目标文件夹就是它本身或位于它里面。"});
    std::vector<std::string> expected = before;
    expected.push_back("f inner/other.txt = o");
    std::sort(expected.begin(), expected.end());
    QCOMPARE(SnapshotTree(dir / "sub"), expected);
  }

  void AReadOnlySourceIsPasted() {
    TempDir dir;
    WriteFile(dir / "a/ro.txt", "ro");
    QVERIFY(fs::SetAttributes(dir / "a/ro.txt", fs::kAttrReadOnly));
    test::MakeDirs(dir / "c");
    Window w;
    w.Copy(dir / "a" + kPathSep, {FileRow("ro.txt")});
    w.Paste(dir / "c" + kPathSep);
    QCOMPARE(w.Status(), "粘贴文件: " + Q(dir / "a/ro.txt") + " 成功!");
    QCOMPARE(ReadFile(dir / "c/ro.txt"), std::string("ro"));
  }

  void AFullDiskFailsAndLeavesNoPartialFile() {
    TempDir dir;
    test::SmallFileSystem small(dir / "small", 64);
    if (!small.Refusal().empty()) QSKIP(small.Refusal().c_str());
    WriteFile(dir / "a/big.bin", std::string(1 << 20, 'b'));
    Window w;
    w.Copy(dir / "a" + kPathSep, {FileRow("big.bin", 5)});
    w.Paste(dir / "small" + kPathSep);
    QCOMPARE(w.Status(), "粘贴文件: " + Q(dir / "a/big.bin") + " 失败!");
    QVERIFY(SnapshotTree(dir / "small").empty());
    // The reason goes into one error box after the paste, naming the file.
    QCOMPARE(w.Errors().size(), std::size_t{1});
    const std::string box = w.Errors()[0];
    QCOMPARE(box,
             "把“" + (dir / "a/big.bin") + "”复制到“" + (dir / "small") + kPathSep + "”失败：磁盘空间不足。");
  }

  void AMissingSourceIsSkippedSilently() {
    TempDir dir;
    test::MakeDirs(dir / "c");
    Window w;
    w.Copy(dir.Slash(), {FileRow("gone.txt"), FolderRow("gonedir")});
    w.SetStatus("before");
    w.Paste(dir / "c" + kPathSep);
    QCOMPARE(w.Status(), std::string("before"));
    QVERIFY(SnapshotTree(dir / "c").empty());
  }

  // ---- delete ----

  void DeleteAsksFirstAndNoChangesNothing() {
    TempDir dir;
    WriteFile(dir / "x.txt", "x");
    WriteFile(dir / "sub/y.txt", "y");
    Window w;
    w.world.dialogs.answerYes = false;
    w.List(dir.Slash(), {FolderRow("sub"), FileRow("x.txt")});
    w.SelectAll();
    w.SetStatus("before");
    w.form.DeleteForGoodClick();
    QCOMPARE(w.world.dialogs.shown.size(), std::size_t{1});
    // A folder among them: No is the default, and each item is named by its whole path, a folder
    // with what it holds.
    QCOMPARE(w.world.dialogs.shown[0].kind, std::string("question, default No"));
    QCOMPARE(w.world.dialogs.shown[0].text, "你确认要删除选中文件或文件夹吗？\n\n共 2 项：\n" + dir.Slash() +
                                                "sub（文件夹，1 个文件，1 字节）\n" + dir.Slash() + "x.txt");
    QCOMPARE(w.world.dialogs.shown[0].caption, std::string("警告"));
    QCOMPARE(SnapshotTree(dir.Path()),
             (std::vector<std::string>{"d sub/", "f sub/y.txt = y", "f x.txt = x"}));
    QCOMPARE(w.Status(), std::string("before"));
    QCOMPARE(w.form.ListView1Rows->rowCount(), 2);
  }

  // A protected place among the selected rows (here the home folder) is refused with its reason
  // before the question, which then names only what would go.
  void DeleteRefusesAProtectedPlaceBeforeTheQuestion() {
    TempDir dir;
    WriteFile(dir / "home/keep.txt", "k");
    WriteFile(dir / "x.txt", "x");
    test::EnvVar home(
#ifdef _WIN32
        "USERPROFILE",
#else
        "HOME",
#endif
        dir / "home");
    Window w;
    w.List(dir.Slash(), {FolderRow("home"), FileRow("x.txt")});
    w.SelectAll();
    w.form.DeleteForGoodClick();
    QCOMPARE(w.world.dialogs.shown.size(), std::size_t{2});
    QCOMPARE(w.world.dialogs.shown[0].kind, std::string("error"));
    QVERIFY(w.world.dialogs.shown[0].text.find(dir.Slash() + "home: 不能删除用户主文件夹") !=
            std::string::npos);
    QCOMPARE(w.world.dialogs.shown[1].kind, std::string("question"));
    QCOMPARE(w.world.dialogs.shown[1].text,
             "你确认要删除选中文件或文件夹吗？\n\n共 1 项：\n" + dir.Slash() + "x.txt");
    QCOMPARE(test::ReadFile(dir / "home/keep.txt"), std::string("k"));
    QVERIFY(!fs::Exists(dir / "x.txt"));
  }

  void DeleteWithoutSelectionAsksNothing() {
    TempDir dir;
    WriteFile(dir / "x.txt", "x");
    Window w;
    w.List(dir.Slash(), {FileRow("x.txt")});
    w.form.DeleteForGoodClick();
    QVERIFY(w.world.dialogs.shown.empty());
    QVERIFY(fs::Exists(dir / "x.txt"));
  }

  void DeleteBeforeAnyListingDoesNothing() {
    TempDir dir;
    WriteFile(dir / "x.txt", "x");
    Window w;
    w.List(dir.Slash(), {FileRow("x.txt")});
    FormProbe::LocalListing(w.form) = 0;
    w.SelectAll();
    w.form.DeleteForGoodClick();
    QVERIFY(w.world.dialogs.shown.empty());
    QVERIFY(fs::Exists(dir / "x.txt"));
  }

  // The drive list names no place: both deletes are refused before any question, with the reason.
  void DriveRowsAreRefusedBeforeAnyQuestion() {
    for (const bool toTrash : {true, false}) {
      Window w;
      w.List("", {DriveRow("C:", 0), DriveRow("D:", 1)});
      w.SelectAll();
      w.SetStatus("before");
      if (toTrash)
        w.form.FileToolButton4Click();
      else
        w.form.DeleteForGoodClick();
      QVERIFY(w.world.dialogs.shown.empty());
      QCOMPARE(w.Status(), std::string("不能删除磁盘：磁盘列表中的项目不能删除或移到回收站"));
    }
  }

  // ---- to the trash ----

  // Delete (the button and the key) moves the selection to the trash after a question that names
  // it, says 回收站 and tells what a folder holds; the status line says where it all went.
  void DeleteMovesTheSelectionToTheTrash() {
    TempDir dir;
    WriteFile(dir / "x.txt", "x");
    WriteFile(dir / "sub/y.txt", "yy");
    WriteFile(dir / "sub/deeper/z.txt", "zzz");
    Window w;
    w.List(dir.Slash(), {FolderRow("sub"), FileRow("x.txt")});
    w.SelectAll();
    w.form.FileToolButton4Click();
    QCOMPARE(w.world.dialogs.shown.size(), std::size_t{1});
    QCOMPARE(w.world.dialogs.shown[0].kind, std::string("question, default No"));
    QCOMPARE(w.world.dialogs.shown[0].text, "确定要把选中的文件或文件夹移到回收站吗？\n\n共 2 项：\n" +
                                                dir.Slash() + "sub（文件夹，2 个文件，5 字节）\n" +
                                                dir.Slash() + "x.txt");
    QVERIFY(SnapshotTree(dir.Path()).empty());
#ifndef _WIN32
    // Natively the test's own home trash holds them (under Wine the Recycle Bin is checked by
    // win32_recycle_bin_test).
    const std::string trash = w.home / "data/Trash";
    QCOMPARE(ReadFile(trash + "/files/x.txt"), std::string("x"));
    QCOMPARE(ReadFile(trash + "/files/sub/deeper/z.txt"), std::string("zzz"));
    QVERIFY(fs::Exists(trash + "/info/sub.trashinfo"));
    QCOMPARE(w.Status(), "已移到回收站 2 项（" + trash + "）");
#else
    QVERIFY(w.Status().rfind("已移到回收站 2 项", 0) == 0);
#endif
    QVERIFY(w.Errors().empty());
  }

  // Enter answers the question: Yes is its default only for one file.
  void YesIsTheDefaultOnlyForOneFile_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("kind");
    QTest::newRow("one file") << QStringList{"a.txt"} << "question";
    QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << "question, default No";
    QTest::newRow("one folder") << QStringList{"d/"} << "question, default No";
  }
  void YesIsTheDefaultOnlyForOneFile() {
    QFETCH(QStringList, rows);
    QFETCH(QString, kind);
    TempDir dir;
    WriteFile(dir / "a.txt", "a");
    WriteFile(dir / "b.txt", "b");
    test::MakeDirs(dir / "d");
    const auto before = SnapshotTree(dir.Path());
    std::vector<Row> listed;
    for (const QString& row : rows)
      listed.push_back(row.endsWith('/') ? FolderRow(row.chopped(1).toStdString())
                                         : FileRow(row.toStdString()));
    for (const bool toTrash : {true, false}) {
      Window w;
      w.world.dialogs.answerYes = false;
      w.List(dir.Slash(), listed);
      w.SelectAll();
      if (toTrash)
        w.form.FileToolButton4Click();
      else
        w.form.DeleteForGoodClick();
      QCOMPARE(w.world.dialogs.shown.size(), std::size_t{1});
      QCOMPARE(QString::fromStdString(w.world.dialogs.shown[0].kind), kind);
      QCOMPARE(SnapshotTree(dir.Path()), before);
      QVERIFY(!fs::Exists(w.home / "data/Trash/files"));
    }
  }

#ifndef _WIN32
  // Where no trash can take an entry (here its file system's trash folder is a link), it stays
  // until the user agrees to the permanent delete in a second question that names it and why.
  void WhatNoTrashCanTakeIsOfferedForAPermanentDelete_data() {
    QTest::addColumn<bool>("agree");
    QTest::newRow("declined") << false;
    QTest::newRow("agreed") << true;
  }
  void WhatNoTrashCanTakeIsOfferedForAPermanentDelete() {
    QFETCH(bool, agree);
    if (geteuid() != 0) QSKIP("mounting needs root");
    TempDir dir;
    test::MakeDirs(dir / "mnt");
    if (mount("tmpfs", (dir / "mnt").c_str(), "tmpfs", 0, "size=4m") != 0) QSKIP("no tmpfs here");
    struct Unmount {
      std::string at;
      ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{dir / "mnt"};
    WriteFile(dir / "mnt/a.txt", "a");
    WriteFile(dir / "mnt/b.txt", "b");
    test::MakeDirs(dir / "mnt/elsewhere");
    QVERIFY(fs::CreateSymlink("elsewhere", dir / ("mnt/.Trash-" + std::to_string(geteuid())), true));
    Window w;
    int asked = 0;
    w.world.dialogs.onAsk = [&] {
      if (++asked == 2) w.world.dialogs.answerYes = agree;
    };
    w.List(dir / "mnt" + kPathSep, {FileRow("a.txt"), FileRow("b.txt")});
    w.SelectAll();
    w.form.FileToolButton4Click();
    QCOMPARE(w.world.dialogs.shown.size(), std::size_t{2});
    const std::string offer = w.world.dialogs.shown[1].text;
    QCOMPARE(w.world.dialogs.shown[1].kind, std::string("question, default No"));
    QVERIFY2(offer.starts_with("以下项目无法移到回收站，仍留在原处："), offer.c_str());
    QVERIFY2(offer.find("no trash can take '" + dir / "mnt/a.txt'") != std::string::npos, offer.c_str());
    QVERIFY2(offer.find("要永久删除它们吗？永久删除后不能恢复。\n\n共 2 项：\n" + dir / "mnt/a.txt\n" +
                        dir / "mnt/b.txt") != std::string::npos,
             offer.c_str());
    QCOMPARE(fs::Exists(dir / "mnt/a.txt"), !agree);
    QCOMPARE(fs::Exists(dir / "mnt/b.txt"), !agree);
    QVERIFY(!fs::Exists(w.home / "data/Trash/files/a.txt"));
    if (agree)
      QCOMPARE(w.Status(), "删除文件: " + dir / "mnt/b.txt" + " 成功 ");
    else
      QCOMPARE(w.Status(), std::string("已移到回收站 0 项，未移动 2 项"));
  }
#endif

  // Rows are handled in list order; with the folder empty afterwards the refresh lists nothing
  // and the outcome of the last row stays in the status line.
  void AMixedSelectionIsDeletedInListOrder_data() {
    QTest::addColumn<bool>("folderLast");
    QTest::addRow("file last") << false;
    QTest::addRow("folder last") << true;
  }
  void AMixedSelectionIsDeletedInListOrder() {
    QFETCH(bool, folderLast);
    TempDir dir;
    WriteFile(dir / "a.txt", "a");
    WriteFile(dir / "b.txt", "b");
    WriteFile(dir / "d1/x/y.txt", "y");
    test::MakeDirs(dir / "d2");
    fs::SetAttributes(dir / "b.txt", fs::kAttrReadOnly);
    Window w;
    if (folderLast)
      w.List(dir.Slash(), {FileRow("a.txt"), FolderRow("d1"), FileRow("b.txt"), FolderRow("d2")});
    else
      w.List(dir.Slash(), {FolderRow("d1"), FileRow("a.txt"), FolderRow("d2"), FileRow("b.txt")});
    w.SelectAll();
    w.form.DeleteForGoodClick();
    QVERIFY(SnapshotTree(dir.Path()).empty());
    if (folderLast)
      QCOMPARE(w.Status(), "删除文件夹:" + dir / "d2" + " 成功! ");
    else
      QCOMPARE(w.Status(), "删除文件: " + dir / "b.txt" + " 成功 ");
  }

  void DeleteActsOnTheListedNameNotTheCaption() {
    TempDir dir;
    WriteFile(dir / "real.txt", "r");
    WriteFile(dir / "shown.txt", "s");
    Row edited = FileRow("real.txt");
    edited.caption = QStringLiteral("shown.txt");
    Window w;
    w.List(dir.Slash(), {edited});
    w.SelectAll();
    w.form.DeleteForGoodClick();
    QVERIFY(!fs::Exists(dir / "real.txt"));
    QCOMPARE(ReadFile(dir / "shown.txt"), std::string("s"));
  }

  // A name that would leave the listed folder names no entry of it: such rows are skipped.
  void RowsWhoseNamesLeaveTheFolderAreSkipped() {
    TempDir dir;
    WriteFile(dir / "x.txt", "x");
    WriteFile(dir / "sub/y.txt", "y");
    const auto before = SnapshotTree(dir.Path());
    Window w;
    w.List(dir / "sub" + kPathSep, {FolderRow(".."), FolderRow("."),
                                    FileRow(".." + std::string(1, kPathSep) + "x.txt"), FileRow("")});
    w.SelectAll();
    w.form.FileToolButton2Click();
    QCOMPARE(w.CopyList(), std::string());
    w.form.DeleteForGoodClick();
    QCOMPARE(SnapshotTree(dir.Path()), before);
  }

#ifndef _WIN32
  // ---- with a real listing and its refresh ----

  void PasteEndsWithTheRefreshedListing() {
    TempDir dir;
    WriteFile(dir / "x.txt", "x");
    Window w;
    w.ListThroughTree(dir.Path());
    QCOMPARE(FormProbe::ListedFolder(w.form), dir.Slash());
    w.SelectNamed("x.txt");
    w.form.FileToolButton2Click();
    w.form.FileToolButton3Click();
    std::vector<std::string> names = w.RowNames();
    std::sort(names.begin(), names.end());  // the rows keep the file system's order
    QCOMPARE(names, (std::vector<std::string>{"x.txt", "复件(1)x.txt"}));
    QCOMPARE(w.Status(), "2个对象    当前路径：" + dir.Slash());
  }

  void PasteWithoutTheListingFlagDoesNotRefresh() {
    TempDir dir;
    WriteFile(dir / "x.txt", "x");
    Window w;
    w.ListThroughTree(dir.Path());
    w.SelectNamed("x.txt");
    w.form.FileToolButton2Click();
    WriteFile(dir / "later.txt", "l");
    FormProbe::LocalListing(w.form) = 0;
    w.form.FileToolButton3Click();
    QCOMPARE(w.RowNames(), std::vector<std::string>{"x.txt"});
    QVERIFY(!fs::Exists(dir / "复件(1)x.txt"));
  }

  // The refresh after a delete writes its own status text, also once the folder is empty.
  void DeleteEndsWithTheRefreshedListing() {
    TempDir dir;
    WriteFile(dir / "a.txt", "a");
    WriteFile(dir / "b.txt", "b");
    WriteFile(dir / "sub/c.txt", "c");
    Window w;
    w.ListThroughTree(dir.Path());
    w.SelectNamed("a.txt");
    w.form.DeleteForGoodClick();
    QCOMPARE(w.Status(), "2个对象    当前路径：" + dir.Slash());
    w.SelectAll();
    w.form.DeleteForGoodClick();
    QVERIFY(w.RowNames().empty());
    QCOMPARE(w.Status(), "0个对象    当前路径：" + dir.Slash());
    QVERIFY(SnapshotTree(dir.Path()).empty());
  }
#endif

  // ---- the question names what would go; the copy list is a clipboard ----

  // "@" stands for the listed folder: each item is named by its whole path. Yes is the default
  // only for a single file.
  void DeleteQuestionNamesTheCountAndTheFirstNames_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("kind");
    QTest::newRow("one") << 1 << QString::fromUtf8("\n\n共 1 项：\n@f0.txt") << QString("question");
    QTest::newRow("five") << 5
                          << QString::fromUtf8("\n\n共 5 项：\n@f0.txt\n@f1.txt\n@f2.txt\n@f3.txt\n@f4.txt")
                          << QString("question, default No");
    QTest::newRow("seven") << 7
                           << QString::fromUtf8(
                                  "\n\n共 7 项：\n@f0.txt\n@f1.txt\n@f2.txt\n@f3.txt\n@f4.txt\n……及其他 2 项")
                           << QString("question, default No");
  }
  void DeleteQuestionNamesTheCountAndTheFirstNames() {
    QFETCH(int, rows);
    QFETCH(QString, names);
    QFETCH(QString, kind);
    TempDir dir;
    Window w;
    w.world.dialogs.answerYes = false;
    std::vector<Row> listed;
    for (int i = 0; i < rows; ++i) {
      WriteFile(dir / ("f" + std::to_string(i) + ".txt"), "x");
      listed.push_back(FileRow("f" + std::to_string(i) + ".txt"));
    }
    w.List(dir.Slash(), std::move(listed));
    w.SelectAll();
    w.form.DeleteForGoodClick();
    QCOMPARE(w.world.dialogs.shown.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(w.world.dialogs.shown[0].text),
             QString::fromUtf8("你确认要删除选中文件或文件夹吗？") +
                 names.replace("@", QString::fromStdString(dir.Slash())));
    QCOMPARE(QString::fromStdString(w.world.dialogs.shown[0].kind), kind);
    QCOMPARE(w.world.dialogs.shown[0].caption, std::string("警告"));
    QCOMPARE(SnapshotTree(dir.Path()).size(), static_cast<std::size_t>(rows));
  }

  // Copy A, paste, copy B, paste: the second paste brings B alone.
  void EachCopyReplacesTheCopyList() {
    TempDir dir;
    WriteFile(dir / "src/a.txt", "a");
    WriteFile(dir / "src/b.txt", "b");
    test::MakeDirs(dir / "one");
    test::MakeDirs(dir / "two");
    Window w;
    w.List(dir / "src" + kPathSep, {FileRow("a.txt"), FileRow("b.txt")});
    w.Select({0});
    w.form.FileToolButton2Click();
    QCOMPARE(w.CopyList(), dir / "src/a.txt" + "\r\n");
    w.Paste(dir / "one" + kPathSep);
    w.List(dir / "src" + kPathSep, {FileRow("a.txt"), FileRow("b.txt")});
    w.Select({1});
    w.form.FileToolButton2Click();
    QCOMPARE(w.CopyList(), dir / "src/b.txt" + "\r\n");
    w.Paste(dir / "two" + kPathSep);
    QCOMPARE(SnapshotTree(dir / "one"), (std::vector<std::string>{"f a.txt = a"}));
    QCOMPARE(SnapshotTree(dir / "two"), (std::vector<std::string>{"f b.txt = b"}));
  }

  // ---- long work: the window stays alive, Cancel stops it ----

  // Cancel while a folder is being pasted: the status line names the folder that stays partly
  // filled, and no partial file stands in it.
  void CancelOfAFolderPasteNamesThePartlyFilledFolder() {
    TempDir dir;
    WriteFile(dir / "src/tree/a-small.txt", "small");
    WriteBigFile(dir / "src/tree/big.bin", kHugeFile);
    test::MakeDirs(dir / "dst");
    Window w;
    w.form.PageControl1->setCurrentIndex(0);
    w.form.show();
    w.List(dir / "src" + kPathSep, {FolderRow("tree")});
    w.SelectAll();
    w.form.FileToolButton2Click();
    bool cancelSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (BackgroundWorkRunning() && fs::IsDirectory(dir / "dst/tree") && w.form.btnCancelWork->isVisible()) {
        cancelSeen = true;
        QTest::mouseClick(w.form.btnCancelWork, Qt::LeftButton);
      }
    });
    poll.start(2);
    w.Paste(dir / "dst" + kPathSep);
    poll.stop();
    QVERIFY(cancelSeen);
    // What was copied before the cancel stays; the file being copied does not.
    for (const std::string& entry : SnapshotTree(dir / "dst"))
      QVERIFY2(entry == "d tree/" || entry == "f tree/a-small.txt = small", entry.c_str());
    QCOMPARE(QString::fromStdString(w.Status()),
             QString::fromStdString("粘贴已取消：已粘贴 0 项，未粘贴 1 项；文件夹 " + (dir / "dst/tree") +
                                    kPathSep + " 只粘贴了一部分，未完成的文件没有留下。"));
  }

  // Cancel while a large file is being copied: no file under the real name (nor any partial one)
  // is left, and the status line says what was and was not pasted.
  void CancelOfAPasteLeavesNoFileAndSaysSo() {
    TempDir dir;
    WriteBigFile(dir / "src/big.bin", kHugeFile);
    test::MakeDirs(dir / "dst");
    Window w;
    w.form.PageControl1->setCurrentIndex(0);
    w.form.show();
    w.List(dir / "src" + kPathSep, {FileRow("big.bin")});
    w.SelectAll();
    w.form.FileToolButton2Click();
    QApplication::setActiveWindow(&w.form);
    w.form.ListView1->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.form.ListView1));
    bool cancelSeen = false;
    // Cancel as soon as the gauge shows copied bytes, with the Cancel button as a user would.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (BackgroundWorkRunning() && w.form.Gauge1->value() > 0 && w.form.btnCancelWork->isVisible()) {
        cancelSeen = true;
        QTest::mouseClick(w.form.btnCancelWork, Qt::LeftButton);
      }
    });
    poll.start(2);
    w.Paste(dir / "dst" + kPathSep);
    poll.stop();
    QVERIFY(cancelSeen);
    QCOMPARE(SnapshotTree(dir / "dst"), std::vector<std::string>{});
    QCOMPARE(QString::fromStdString(w.Status()),
             QString::fromUtf8("粘贴已取消：已粘贴 0 项，未粘贴 1 项；未完成的文件没有留下。"));
    QVERIFY(!w.form.btnCancelWork->isVisible());
    QVERIFY(w.form.FileToolButton3->isEnabled());
    // The keyboard goes back to the list, so that Backspace and Delete work at once.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.form.ListView1));
    fs::EntryInfo info;
    QVERIFY(fs::Stat(dir / "src/big.bin", info, false));
    QCOMPARE(info.size, kHugeFile);
  }

  // Esc, the Cancel button or closing the window during a delete stops it: the folder keeps what
  // was not reached yet, byte for byte, and the row after it is not touched.
  void CancelOfADeleteLeavesTheUntouchedRest_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("Cancel button") << "Cancel";
    QTest::newRow("closing the window") << "close";
  }
  void CancelOfADeleteLeavesTheUntouchedRest() {
    QFETCH(QString, how);
    TempDir dir;
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i)
      WriteFile(dir / ("many/f" + std::to_string(i)), "content " + std::to_string(i));
    WriteFile(dir / "later.txt", "later");
    Window w;
    w.form.show();
    w.List(dir.Slash(), {FolderRow("many"), FileRow("later.txt")});
    w.SelectAll();
    // Armed by the question (asked once the folder is counted), so that the delete is stopped.
    w.world.dialogs.onAsk = [&] {
      QTimer::singleShot(0, [&] {
        if (how == "Esc") QTest::keyClick(&w.form, Qt::Key_Escape);
        if (how == "Cancel") QTest::mouseClick(w.form.btnCancelWork, Qt::LeftButton);
        if (how == "close") w.form.close();
      });
    };
    w.form.DeleteForGoodClick();
    QVERIFY(fs::IsDirectory(dir / "many"));
    const std::vector<std::string> left = SnapshotTree(dir / "many");
    QVERIFY(!left.empty());
    for (const std::string& entry : left) {
      const std::string name = entry.substr(2, entry.find(' ', 2) - 2);
      QCOMPARE(entry, "f " + name + " = content " + name.substr(1));
    }
    QCOMPARE(ReadFile(dir / "later.txt"), std::string("later"));
    // The folder the cancel left partly deleted is named, with what went of it.
    const std::size_t gone = kFiles - left.size();
    const std::string expected =
        gone == 0 ? std::string("删除已取消：已删除 0 项，未删除 2 项，其余保持原样。")
                  : "删除已取消：已删除 0 项，未删除 2 项；文件夹 " + (dir / "many") +
                        " 已部分删除(其中已删除 " + std::to_string(gone) + " 项)，其余保持原样。";
    const QString status = QString::fromStdString(w.Status());
    QVERIFY2(status == QString::fromStdString(expected), qPrintable(status));
  }

  // During a long paste the window repaints its progress, handles a click on another tab and
  // paints the page that the click shows. Each step waits for the one before it, as the progress
  // bar lives on the file tab and is hidden once the other tab is shown.
  void ATabSwitchAndARepaintAreHandledDuringALongPaste() {
    TempDir dir;
    WriteFile(dir / "src/big.bin", std::string(kBigFile, 'z'));
    test::MakeDirs(dir / "dst");
    Window w;
    w.form.resize(1000, 600);
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    w.List(dir / "src" + kPathSep, {FileRow("big.bin")});
    w.SelectAll();
    w.form.FileToolButton2Click();
    w.form.PageControl1->setCurrentIndex(0);
    struct PaintSpy : QObject {
      bool paintedWhileRunning = false;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && BackgroundWorkRunning()) paintedWhileRunning = true;
        return false;
      }
    } gaugeSpy, pageSpy;
    w.form.Gauge1->installEventFilter(&gaugeSpy);
    w.form.PageControl1->widget(1)->installEventFilter(&pageSpy);
    bool switchedWhileRunning = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!BackgroundWorkRunning() || switchedWhileRunning) return;
      if (!gaugeSpy.paintedWhileRunning) {
        w.form.Gauge1->update();
        return;
      }
      QTabBar* bar = w.form.PageControl1->tabBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
      switchedWhileRunning = w.form.PageControl1->currentIndex() == 1;
    });
    poll.start(5);
    w.Paste(dir / "dst" + kPathSep);
    poll.stop();
    QVERIFY(gaugeSpy.paintedWhileRunning);
    QVERIFY(switchedWhileRunning);
    QVERIFY(pageSpy.paintedWhileRunning);
    QCOMPARE(ReadFile(dir / "dst/big.bin").size(), kBigFile);
  }

  void AnUndeletableEntryIsReportedAsFailure() {
    TempDir dir;
    WriteFile(dir / "held.txt", "h");
    WriteFile(dir / "sub/held2.txt", "h");
    Window w;
    {
      test::UndeletableFile hold(dir / "held.txt");
      test::UndeletableFile hold2(dir / "sub/held2.txt");
      if (!hold.Refusal().empty()) QSKIP(hold.Refusal().c_str());
      w.List(dir.Slash(), {FileRow("held.txt")});
      w.SelectAll();
      w.form.DeleteForGoodClick();
      QCOMPARE(w.Status(), "删除文件: " + dir / "held.txt" + " 失败!");
      w.List(dir.Slash(), {FolderRow("sub")});
      w.SelectAll();
      w.form.DeleteForGoodClick();
      QCOMPARE(w.Status(), "删除文件夹:" + dir / "sub" + "\" 失败!");
    }
    // One error box after each delete, naming the entry and the system's reason.
    QCOMPARE(w.Errors().size(), std::size_t{2});
    QVERIFY2(w.Errors()[0].starts_with("删除“" + (dir / "held.txt") + "”失败："), w.Errors()[0].c_str());
    QVERIFY2(w.Errors()[1].starts_with("删除“" + (dir / "sub")), w.Errors()[1].c_str());
#ifndef _WIN32
    for (const std::string& box : w.Errors()) QVERIFY2(box.ends_with("失败：没有权限。"), box.c_str());
#endif

    QVERIFY(fs::Exists(dir / "held.txt"));
    QVERIFY(fs::Exists(dir / "sub/held2.txt"));
  }

  // Many failures of one delete make one box: the first few named, then how many more.
  void ManyFailuresMakeOneBoxWithTheFirstFew() {
    TempDir dir;
    std::vector<Row> rows;
    std::vector<std::unique_ptr<test::UndeletableFile>> holds;
    for (int i = 0; i < 8; ++i) {
      const std::string name = "held" + std::to_string(i) + ".txt";
      WriteFile(dir / name, "h");
      holds.push_back(std::make_unique<test::UndeletableFile>(dir / name));
      if (!holds.back()->Refusal().empty()) QSKIP(holds.back()->Refusal().c_str());
      rows.push_back(FileRow(name));
    }
    Window w;
    w.List(dir.Slash(), rows);
    w.SelectAll();
    w.form.DeleteForGoodClick();
    QCOMPARE(w.Status(), "删除文件: " + dir / "held7.txt" + " 失败!");
    QCOMPARE(w.Errors().size(), std::size_t{1});
    const std::string box = w.Errors()[0];
    for (int i = 0; i < 5; ++i)
      QVERIFY2(box.find("held" + std::to_string(i) + ".txt”") != std::string::npos, box.c_str());
    QVERIFY2(box.find("held5.txt") == std::string::npos, box.c_str());
    QVERIFY2(box.find("……另有 3 项") != std::string::npos, box.c_str());
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::FileOpsFormTest)
#include "FileOpsFormTest.moc"
