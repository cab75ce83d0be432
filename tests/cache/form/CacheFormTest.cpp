// The cache tab's buttons through the window: a fake shell and fake message boxes, real folders.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <map>
#include <memory>

#include "app/QtDialogs.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "cache/CacheTexts.h"
#include "cache/FolderTally.h"
#include "cache/form/CacheTab.h"
#include "fileops/StubbornEntries.h"
#include "platform/Fs.h"
#include "support/BrowserHome.h"
#include "support/EnvVar.h"
#include "support/FakeServices.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

// Each test builds its own window over a fresh FakeWorld. `world` is declared before `form`, so it
// is constructed first and destroyed last. The form is built from `world.services()` and so never
// outlives the fakes it was given.
struct Window {
  test::FakeWorld world;
  std::unique_ptr<TFormMain> form;

  // An empty argument keeps FakeWorld's own program folder. Otherwise the folder is replaced
  // before the form is constructed, so the form is built with that folder in place. The
  // protected-places test uses this to make `prog/bin` the program's folder.
  explicit Window(const std::string& programFolder = "") {
    if (!programFolder.empty()) world.programFolder = programFolder;
    form = std::make_unique<TFormMain>(world.services());
  }

  // The closing notice, or "" when none was shown.
  std::string Notice() const {
    // Only the first dialog of kind "information" counts. A test that clears `world.dialogs.shown`
    // between two clicks gets the second run's notice, not the first's.
    for (const auto& shown : world.dialogs.shown)
      if (shown.kind == "information") return shown.text;
    return {};
  }
  // The questions asked, in order.
  std::vector<std::string> Questions() const {
    // The prefix match takes in every question kind, such as "question, default No", while
    // skipping the notices.
    std::vector<std::string> questions;
    for (const auto& shown : world.dialogs.shown)
      if (shown.kind.starts_with("question")) questions.push_back(shown.text);
    return questions;
  }
  std::string Status() const { return form->CacheStatus->text().toStdString(); }
  // `Tick` uses one row number for both `CacheListRows` and `Entries()`, so the two are taken to
  // be in the same order. `at()` rejects a row outside the entries instead of reading past them.
  const CacheTab::Entry& Entry(int row) const {
    return form->FoundCaches->Entries().at(static_cast<std::size_t>(row));
  }
  // Ticks the list rows that `pick` chooses; gives their cache folders.
  template <class Pick>
  std::vector<std::string> Tick(Pick pick) {
    std::vector<std::string> ticked;
    // Only rows the predicate accepts are set to Checked; nothing is ever unticked here. Ticking
    // goes through `setData` with `CheckStateRole`, the same model path a click on the check box
    // takes.
    for (int row = 0; row < form->CacheListRows->rowCount(); ++row)
      if (pick(Entry(row).cache)) {
        form->CacheListRows->setData(form->CacheListRows->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        ticked.push_back(Entry(row).cache.path);
      }
    return ticked;
  }

  // Fills both classic rows at once: the tick and the edit text for Internet Explorer, then for
  // Chrome. Tests call it after `show()` wherever `FormShow` would otherwise overwrite the edits.
  void Set(bool ie, const std::string& ieText, bool chrome, const std::string& chromeText) {
    form->IEBrowser->setChecked(ie);
    form->edtIECachePath->setText(QString::fromStdString(ieText));
    form->ChromeBrowser->setChecked(chrome);
    form->edtChrome->setText(QString::fromStdString(chromeText));
  }
};

// A cache folder with a nested file, and whether it has been emptied.
struct Cache {
  // Two entries are written: a file nested one folder deep and a file at the top. Emptying must
  // remove a subfolder as well as a plain file to pass `Emptied`.
  explicit Cache(const test::TempDir& tmp, const std::string& name) : dir(tmp / name) {
    test::WriteFile(fs::JoinPath(dir, test::Native("sub/data.bin")), "data");
    test::WriteFile(fs::JoinPath(dir, "index"), "i");
  }
  // The folder itself must still exist while both entries are gone. This tells emptying apart from
  // deleting the folder, or from failing to clear the nested folder.
  bool Emptied() const {
    return fs::IsDirectory(dir) && !fs::Exists(fs::JoinPath(dir, "sub")) &&
           !fs::Exists(fs::JoinPath(dir, "index"));
  }
  // Only the nested file's content is read. A folder whose top-level `index` was removed but whose
  // `sub/data.bin` still reads "data" still counts as untouched.
  bool Untouched() const { return test::ReadFile(fs::JoinPath(dir, test::Native("sub/data.bin"))) == "data"; }
  std::string dir;
};

// A folder typed into a classic row is emptied only inside the user's home folder: the test's
// folder stands for it.
struct HomeAt {
  // The variable is USERPROFILE on Windows and HOME elsewhere, the same choice the
  // protected-places test makes for its own home.
  explicit HomeAt(const std::string& folder)
      : variable(
#ifdef _WIN32
            "USERPROFILE",
#else
            "HOME",
#endif
            folder) {
  }
  test::EnvVar variable;
};

// The cache finder pointed at a fake home (the environment the window reads when it is shown).
struct FakeHome {
  // Members are initialised in declaration order, so `home` is built before any EnvVar reads
  // `home.home`, `home.xdgCache` and the rest. `laid` is declared after them and filled in the
  // body, once the caches for this platform have been laid out.
  explicit FakeHome(const test::TempDir& tmp)
      : home(tmp / "fake"),
        homeVar("HOME", home.home),
        cacheVar("XDG_CACHE_HOME", home.xdgCache),
        configVar("XDG_CONFIG_HOME", home.xdgConfig),
        localVar("LOCALAPPDATA", home.local),
        roamingVar("APPDATA", home.roaming) {
#ifdef _WIN32
    laid = home.Windows();
#else
    laid = home.LinuxNative();
#endif
  }
  test::BrowserHome home;
  test::EnvVar homeVar, cacheVar, configVar, localVar, roamingVar;
  std::vector<test::LaidCache> laid;

  // A cache counts as untouched only when its file count is exactly `kFilesPerCache`. A cache that
  // was emptied, partly emptied or grown all fail.
  bool Untouched(const std::string& cache) const {
    return TallyFolder(cache, nullptr).files == uint64_t(test::BrowserHome::kFilesPerCache);
  }
  // Each keeper file holds its own path as content, so a keeper that was rewritten, truncated or
  // deleted fails the comparison.
  bool KeepersKept() const {
    for (const std::string& keeper : home.Keepers())
      if (test::ReadFile(keeper) != keeper) return false;
    return true;
  }
};

// A folder with many files, that takes a while to empty.
std::string ManyFiles(const test::TempDir& tmp, const std::string& name) {
  // 40 folders of 100 one-byte files make 4000 files. That is the count
  // `cancelDuringCountingDeletesNothing` expects to find left, and enough work that a cancel
  // arrives before emptying ends.
  const std::string dir = tmp / name;
  for (int folder = 0; folder < 40; ++folder)
    for (int file = 0; file < 100; ++file)
      test::WriteFile(
          fs::JoinPath(dir, test::Native("d" + std::to_string(folder) + "/f" + std::to_string(file))), "x");
  return dir;
}

}  // namespace

// `QTEST_MAIN` runs each private slot below as a separate test. Every slot builds its own
// temporary folders and window, so no state is carried from one to the next.
class CacheFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Text in both edits does not matter when neither box is ticked.
  void openWithNeitherBoxCheckedOpensNothing() {
    Window w;
    w.Set(false, "/a", false, "/b");
    w.form->btnOpenFileClick();
    QVERIFY(w.world.shell.opened.empty());
  }

  // Chrome's folder is opened before Internet Explorer's even though Internet Explorer's row comes
  // first on the form. Blanks, tabs, CR and LF are trimmed from both ends before opening.
  void openTakesChromeFirstThenInternetExplorerTrimmed() {
    Window w;
    w.Set(true, "  /ie cache\t", true, "\r\n/chrome cache  ");
    w.form->btnOpenFileClick();
    QCOMPARE(w.world.shell.opened, (std::vector<std::string>{"/chrome cache", "/ie cache"}));

    // The second half ticks only Internet Explorer, so only its trimmed text is opened.
    w.world.shell.opened.clear();
    w.Set(true, "/ie", false, "/chrome");
    w.form->btnOpenFileClick();
    QCOMPARE(w.world.shell.opened, (std::vector<std::string>{"/ie"}));
  }

  // Text made only of blanks counts as empty after trimming, just like an empty edit.
  void openWithBlankTextOpensNothing() {
    Window w;
    w.Set(true, "   ", true, "");
    w.form->btnOpenFileClick();
    QVERIFY(w.world.shell.opened.empty());
  }

  // With nothing ticked, no question is asked. Exactly one dialog appears: the notice, captioned
  // with the application title.
  void deleteWithNeitherBoxCheckedShowsTheNoticeAndDeletesNothing() {
    test::TempDir tmp;
    const HomeAt home(tmp.Path());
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

  // Each combination runs in fresh folders. Only ticked folders are emptied, and each unticked one
  // keeps its nested file. Two dialogs show: the question with No as default, then the notice.
  // Without `answerYes` being set, the fake answers the question so that emptying goes ahead.
  void deleteEmptiesTheCheckedFolders() {
    const struct { bool ie, chrome; } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
      test::TempDir tmp;
      const HomeAt home(tmp.Path());
      Cache ie(tmp, "ie"), chrome(tmp, "chrome");
      Window w;
      w.Set(c.ie, ie.dir, c.chrome, chrome.dir);
      w.form->btnDeleteCacheFileClick();
      QCOMPARE(ie.Emptied(), c.ie);
      QCOMPARE(chrome.Emptied(), c.chrome);
      QCOMPARE(ie.Untouched(), !c.ie);
      QCOMPARE(chrome.Untouched(), !c.chrome);
      // The question first, then the notice.
      QCOMPARE(w.world.dialogs.shown.size(), size_t(2));
      QCOMPARE(w.world.dialogs.shown[0].kind, std::string("question, default No"));
      QCOMPARE(w.world.dialogs.shown[1].text, std::string(kDeleteNotice));
    }
  }

  // Unlike opening, deleting does not trim. The leading blank makes the path non-absolute, so it
  // is refused before any question. The single dialog is the notice with one added line for
  // Internet Explorer.
  void deletePassesTheTextWithItsBlanks() {
    // " <folder>" is not an absolute path as it stands: refused, with the reason on its own line.
    test::TempDir tmp;
    const HomeAt home(tmp.Path());
    Cache ie(tmp, "ie");
    Window w;
    w.Set(true, " " + ie.dir + " ", false, "");
    w.form->btnDeleteCacheFileClick();
    QVERIFY(ie.Untouched());
    QCOMPARE(w.world.dialogs.shown.size(), size_t(1));
    QCOMPARE(w.world.dialogs.shown[0].text,
             std::string(kDeleteNotice) + "\nInternet Explorer: 未删除 - 不是完整的文件夹路径");
  }

  // Refusal lines follow the notice in row order, Internet Explorer first. An empty edit and
  // Chrome's not-found text each get their own reason.
  void eachRefusedBrowserGetsALineInternetExplorerFirst() {
    test::TempDir tmp;
    const HomeAt home(tmp.Path());
    Window w;
    w.Set(true, "", true, kChromeNotFound);
    w.form->btnDeleteCacheFileClick();
    QCOMPARE(w.world.dialogs.shown.size(), size_t(1));
    QCOMPARE(w.world.dialogs.shown[0].text,
             std::string(kDeleteNotice) + "\nInternet Explorer: 未删除 - 路径为空" +
                 "\nChrome浏览器: 未删除 - 未检测到谷歌浏览器,没有可删除的文件夹");

    // One refused, one emptied.
    Cache chrome(tmp, "chrome");
    // Second round: a missing folder is refused while Chrome's real folder is still emptied. Only
    // the refusal adds a line to the notice.
    w.world.dialogs.shown.clear();
    w.Set(true, tmp / "missing", true, chrome.dir);
    w.form->btnDeleteCacheFileClick();
    QVERIFY(chrome.Emptied());
    QCOMPARE(w.Notice(), std::string(kDeleteNotice) + "\nInternet Explorer: 未删除 - 文件夹不存在");
  }

  // Worked sizes: Internet Explorer's folder holds "data" (4 bytes) and "i" (1 byte), so 2 files
  // and 5 B. Chrome's folder holds the same plus 2048 bytes, so 3 files and 2053 B, shown as 2.0
  // KB. The total is 2 folders, 5 files and 2058 B, also shown as 2.0 KB.
  void confirmationNamesEachFolderWithItsFilesAndSize() {
    test::TempDir tmp;
    const HomeAt home(tmp.Path());
    Cache ie(tmp, "ie"), chrome(tmp, "chrome");
    test::WriteFile(tmp / "chrome/big.bin", std::string(2048, 'b'));
    Window w;
    w.Set(true, ie.dir, true, chrome.dir);
    w.form->btnDeleteCacheFileClick();
    QCOMPARE(w.world.dialogs.shown.at(0).kind, std::string("question, default No"));
    QCOMPARE(w.world.dialogs.shown.at(0).caption, std::string(kApplicationTitle));
    const std::string question = w.world.dialogs.shown.at(0).text;
    // Internet Explorer's folder first, each with its count and size, then the total.
    const std::size_t iePart = question.find("Internet Explorer:\n" + ie.dir + "\n    2 个文件, 5 B");
    const std::size_t chromePart = question.find("Chrome浏览器:\n" + chrome.dir + "\n    3 个文件, 2.0 KB");
    QVERIFY2(iePart != std::string::npos && chromePart != std::string::npos && iePart < chromePart,
             question.c_str());
    QVERIFY2(question.find("共 2 个文件夹, 5 个文件, 2.0 KB") != std::string::npos, question.c_str());
  }

  // The typed folder lies under `fake/home`, which FakeHome made the home, so only the answer No
  // stops it. Every list row is ticked too. Nothing is emptied, no notice is shown, and the status
  // says nothing was deleted.
  void answeringNoDeletesNothing() {
    test::TempDir tmp;
    FakeHome fake(tmp);
    Cache ie(tmp, "fake/home/ie");  // inside the home folder
    Window w;
    // Counting the found caches completes through the event loop. `QTRY_VERIFY` keeps processing
    // events until `AllCounted()` holds or it times out.
    w.form->FindBrowserCachesForTab();
    QTRY_VERIFY(w.form->FoundCaches->AllCounted());
    const std::vector<std::string> ticked = w.Tick([](const BrowserCache&) { return true; });
    w.Set(true, ie.dir, false, "");
    w.world.dialogs.answerYes = false;
    w.form->btnDeleteCacheFileClick();
    QCOMPARE(w.Questions().size(), size_t(1));
    QVERIFY(ie.Untouched());
    for (const std::string& cache : ticked) QVERIFY2(fake.Untouched(cache), cache.c_str());
    QCOMPARE(w.Notice(), std::string());
    QCOMPARE(w.Status(), std::string("没有删除任何文件"));
  }

  // The real message box: No is the default button, so Enter answers No.
  void theRealQuestionDefaultsToNo() {
    QWidget owner;
    QtDialogs dialogs;
    dialogs.SetOwner(&owner);
    bool sawDefaultNo = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // If no modal box is active when the timer fires, `sawDefaultNo` stays false and the test
      // fails at the last check.
      if (!box) return;
      sawDefaultNo = box->defaultButton() == box->button(QMessageBox::No) &&
                     box->escapeButton() == box->button(QMessageBox::No);
      QTest::keyClick(box, Qt::Key_Return);
    });
    // Pressing Return on a box whose default is No must make `AskYesNoDefaultNo` return false.
    QVERIFY(!dialogs.AskYesNoDefaultNo("确定?", kApplicationTitle));
    QVERIFY(sawDefaultNo);
  }

  // A protected place typed into an edit is refused with its reason before any question.
  void protectedPlacesAreRefusedBeforeAnyQuestion() {
    test::TempDir tmp;
    const std::string home = tmp / "home";
    test::WriteFile(tmp / "home/Desktop/keep.txt", "k");
    test::WriteFile(tmp / "prog/bin/zelvo", "z");
    test::WriteFile(tmp / "home/.ssh/id", "secret");
    test::WriteFile(tmp / "outside/keep.txt", "k");
    test::EnvVar homeVar(
#ifdef _WIN32
        "USERPROFILE",
#else
        "HOME",
#endif
        home);
    const struct {
      std::string folder;
      const char* reason;
    } cases[] = {
        {home, "不能清空用户主文件夹或它的上级文件夹"},
        {tmp.Path(), "不能清空用户主文件夹或它的上级文件夹"},
        {tmp / "home/Desktop", "不能清空用户的标准文件夹或它的上级文件夹"},
        {tmp / "home/.ssh", "不能清空存放密钥、设置或浏览器配置的文件夹或它的上级文件夹"},
        {tmp / "outside", "只能清空本程序找到的缓存文件夹或用户主文件夹中的文件夹"},
        {tmp / "prog", "不能清空系统或软件的文件夹、本程序所在的文件夹或它们的上级文件夹"},
        {tmp / "prog/bin", "不能清空系统或软件的文件夹、本程序所在的文件夹或它们的上级文件夹"},
#ifdef _WIN32
        {"C:\\", "不能清空磁盘或文件系统的根目录"},
#else
        {"/", "不能清空磁盘或文件系统的根目录"},
        {"/usr", "不能清空系统文件夹或其中的文件夹"},
        {"/etc/", "不能清空系统文件夹或其中的文件夹"},
#endif
    };
    for (const auto& c : cases) {
      // A new window per case keeps each case's dialogs apart. The program folder is `prog/bin`
      // with a trailing separator, so both it and its parent `prog` fall under the program-folder
      // reason.
      Window w((tmp / "prog/bin") + kPathSep);
      w.Set(true, c.folder, false, "");
      w.form->btnDeleteCacheFileClick();
      QVERIFY2(w.Questions().empty(), c.folder.c_str());
      const std::string notice = w.Notice();
      QVERIFY2(notice.starts_with(std::string(kDeleteNotice) + "\nInternet Explorer: 未删除 - " + c.reason),
               (c.folder + ": " + notice).c_str());
    }
    QCOMPARE(test::ReadFile(tmp / "home/Desktop/keep.txt"), std::string("k"));
    QCOMPARE(test::ReadFile(tmp / "prog/bin/zelvo"), std::string("z"));
    QCOMPARE(test::ReadFile(tmp / "home/.ssh/id"), std::string("secret"));
    QCOMPARE(test::ReadFile(tmp / "outside/keep.txt"), std::string("k"));
  }

  // The list: every cache found, unticked, counted; the ticked rows are emptied after the two
  // classic rows, and nothing beside them is touched.
  void tickedRowsAreEmptiedAndTheFreedSpaceIsShown() {
    test::TempDir tmp;
    FakeHome fake(tmp);
    Cache ie(tmp, "fake/home/ie");  // inside the home folder
    Window w;
    w.form->show();  // FormShow finds the caches
    QTRY_VERIFY(w.form->FoundCaches->AllCounted());
    QCOMPARE(w.form->CacheListRows->rowCount(), int(fake.laid.size()));
    QCOMPARE(w.Status(), "找到 " + std::to_string(fake.laid.size()) + " 个缓存文件夹, 共 " +
                             FormatSize(fake.laid.size() * test::BrowserHome::kBytesPerCache));
    // Every found row starts unticked. Each laid cache holds 3 files totalling 300 B, and its path
    // is shown in the sixth sub-item.
    for (int row = 0; row < w.form->CacheListRows->rowCount(); ++row) {
      const Row& r = w.form->CacheListRows->At(row);
      QVERIFY(!r.checked);
      QCOMPARE(r.subItems.at(2), QStringLiteral("3"));
      QCOMPARE(r.subItems.at(3), QStringLiteral("300 B"));
      QCOMPARE(r.subItems.at(5).toStdString(), w.Entry(row).cache.path);
    }
    // The fake home lays out exactly two Firefox caches, so two rows are ticked.
    const std::vector<std::string> ticked =
        w.Tick([](const BrowserCache& c) { return c.browser == "firefox"; });
    QCOMPARE(ticked.size(), size_t(2));
    w.Set(true, ie.dir, false, "");
    w.form->btnDeleteCacheFileClick();

    const std::vector<std::string> questions = w.Questions();
    QCOMPARE(questions.size(), size_t(1));
    // The question must name the typed folder first, then each ticked row in list order. Each
    // search's position must come after the previous one.
    std::size_t at = questions[0].find(ie.dir + "\n");
    QVERIFY(at != std::string::npos);
    for (const std::string& cache : ticked) {
      const std::size_t next = questions[0].find(cache + "\n    3 个文件, 300 B");
      QVERIFY2(next != std::string::npos && next > at, questions[0].c_str());
      at = next;
    }
    QVERIFY(ie.Emptied());
    // Each laid cache is emptied if and only if it was ticked, and its folder is kept either way.
    // Files outside the caches are checked separately through the keepers.
    for (const test::LaidCache& c : fake.laid) {
      const bool chosen = std::find(ticked.begin(), ticked.end(), c.path) != ticked.end();
      QVERIFY2(fake.Untouched(c.path) == !chosen, c.path.c_str());
      QVERIFY(fs::IsDirectory(c.path));
    }
    QVERIFY(fake.KeepersKept());
    QCOMPARE(w.Notice(), std::string(kDeleteNotice));
    // Freed bytes are 5 from the typed folder plus 2 × 300 from the Firefox rows, giving 605 B
    // over 3 folders.
    QCOMPARE(w.Status(), FreedText(5 + 2 * 300, 3));
    QCOMPARE(w.Status(), std::string("已清空 3 个文件夹, 释放了 605 B"));
    // The list is counted again.
    QTRY_VERIFY(w.form->FoundCaches->AllCounted());
    // After emptying, the list is counted again, so each Firefox row now shows 0 files.
    for (int row = 0; row < w.form->CacheListRows->rowCount(); ++row)
      if (w.Entry(row).cache.browser == "firefox") QCOMPARE(w.Entry(row).tally.files, uint64_t(0));

    // "查看文件" opens the ticked rows after the classic ones.
    w.world.shell.opened.clear();
    // Opening follows the same order as emptying: the classic row first, then the ticked rows in
    // list order.
    w.form->btnOpenFileClick();
    QCOMPARE(w.world.shell.opened, (std::vector<std::string>{ie.dir, ticked[0], ticked[1]}));
  }

#ifndef _WIN32
  // A running browser's rows say so and are skipped, with the reason in the closing notice.
  void aRunningBrowserIsSkippedWithItsReason() {
    test::TempDir tmp;
    FakeHome fake(tmp);
    test::StandIn chrome(tmp.Path(), "chrome");
    Window w;
    w.form->FindBrowserCachesForTab();
    QTRY_VERIFY(w.form->FoundCaches->AllCounted());
    for (int row = 0; row < w.form->CacheListRows->rowCount(); ++row)
      QCOMPARE(w.form->CacheListRows->At(row).subItems.at(4).isEmpty(),
               w.Entry(row).cache.browser != "chrome");
    // Two rows are ticked: Chrome's Default cache, which will be skipped, and Brave's, which will
    // be emptied.
    const std::vector<std::string> ticked = w.Tick([](const BrowserCache& c) {
      return (c.browser == "chrome" && c.profile == "Default" && c.kind == kKindCache) ||
             c.browser == "brave";
    });
    QCOMPARE(ticked.size(), size_t(2));
    w.Set(false, "", false, "");
    w.form->btnDeleteCacheFileClick();
    QCOMPARE(w.Questions().size(), size_t(1));
    // The skipped folder's path is left out of the list of folders to empty. It appears instead
    // under the closing lines of the question, by its label and the process id.
    QVERIFY(w.Questions()[0].find(ticked[0]) == std::string::npos);
    // The question already says which ticked row will be skipped, and why.
    QVERIFY2(w.Questions()[0].find(
                 "\n\n下列文件夹不会清空:\nChrome Person 1 (Default) 缓存: 未删除 - 浏览器正在运行 (进程 " +
                 std::to_string(chrome.Pid())) != std::string::npos,
             w.Questions()[0].c_str());
    QVERIFY(fake.Untouched(ticked[0]));
    QVERIFY(!fake.Untouched(ticked[1]));
    const std::string notice = w.Notice();
    QVERIFY2(notice.starts_with(std::string(kDeleteNotice) +
                                "\nChrome Person 1 (Default) 缓存: 未删除 - 浏览器正在运行 (进程 " +
                                std::to_string(chrome.Pid())),
             notice.c_str());

    // The classic Chrome row is not emptied while Chrome runs either.
    w.world.dialogs.shown.clear();
    Cache classic(tmp, "fake/home/classic");
    // `Tick` with a predicate that always returns false ticks nothing and unticks nothing. The
    // loop below clears the earlier ticks explicitly.
    w.Tick([](const BrowserCache&) { return false; });
    for (int row = 0; row < w.form->CacheListRows->rowCount(); ++row)
      w.form->CacheListRows->setData(w.form->CacheListRows->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
    // Only the classic Chrome row is ticked. A running Chrome refuses it too, and the notice says
    // so.
    w.Set(false, "", true, classic.dir);
    w.form->btnDeleteCacheFileClick();
    QVERIFY(classic.Untouched());
    QVERIFY(w.Notice().find("Chrome浏览器: 未删除 - 浏览器正在运行") != std::string::npos);
  }

  // A browser started while the question waits is not emptied: its rows are skipped with the
  // reason, the others go.
  void aBrowserStartedDuringTheQuestionIsSkipped() {
    test::TempDir tmp;
    FakeHome fake(tmp);
    Window w;
    w.form->FindBrowserCachesForTab();
    QTRY_VERIFY(w.form->FoundCaches->AllCounted());
    const std::vector<std::string> ticked =
        w.Tick([](const BrowserCache& c) { return c.browser == "firefox" || c.browser == "brave"; });
    // Three rows are ticked: Brave's one and Firefox's two.
    QCOMPARE(ticked.size(), size_t(3));
    w.Set(false, "", false, "");
    std::unique_ptr<test::StandIn> firefox;
    w.world.dialogs.onAsk = [&] { firefox = std::make_unique<test::StandIn>(tmp.Path(), "firefox"); };
    w.form->btnDeleteCacheFileClick();
    QVERIFY(firefox && firefox->Pid() != 0);
    for (const test::LaidCache& c : fake.laid)
      if (c.browser == "firefox") QVERIFY2(fake.Untouched(c.path), c.path.c_str());
    QVERIFY(!fake.Untouched(ticked[0]));  // Brave's, listed first
    const std::string notice = w.Notice();
    QVERIFY2(notice.find(
                 "\nFirefox default-release (abcd1234.default-release) 缓存: 未删除 - 浏览器正在运行 (进程 " +
                 std::to_string(firefox->Pid())) != std::string::npos,
             notice.c_str());
    // Only Brave's 300 B in one folder were freed; both Firefox caches kept all their files.
    QCOMPARE(w.Status(), FreedText(300, 1));
  }

  // Linux: without a Chrome entry in the registry stand-in, the Chrome edit shows the real cache.
  void chromeEditShowsTheRealChromeCache() {
    test::TempDir tmp;
    FakeHome fake(tmp);
    Window w;
    w.form->show();
    QCOMPARE(w.form->edtChrome->text().toStdString(), fake.laid.at(0).path);
    QVERIFY(fake.laid.at(0).path.ends_with("Default/Cache/Cache_Data"));
  }
#endif

  // A header click sorts the list; files and sizes sort as numbers (9 KB before 10 MB before
  // 2 GB), and a second click reverses.
  void theListSortsByAnyColumnSizesAsNumbers() {
    test::TempDir tmp;
    FakeHome fake(tmp);
    test::WriteFile(fs::JoinPath(fake.laid.at(1).path, "nine"), std::string(9 * 1024, 'n'));
    test::MakeSparseFile(fs::JoinPath(fake.laid.at(2).path, "ten"), 10ull << 20);
    test::MakeSparseFile(fs::JoinPath(fake.laid.at(3).path, "two"), 2ull << 30);
    Window w;
    w.form->FindBrowserCachesForTab();
    QTRY_VERIFY(w.form->FoundCaches->AllCounted());
    QAbstractItemModel* shown = w.form->CacheListView->model();
    // `sizes()` reads the bytes in display order: each view row is mapped through the sort proxy
    // back to its source row, whose entry holds the tally.
    auto sizes = [&] {
      std::vector<uint64_t> bytes;
      for (int row = 0; row < shown->rowCount(); ++row)
        bytes.push_back(
            w.Entry(w.form->FoundCaches->Sorted()->mapToSource(shown->index(row, 0)).row()).tally.bytes);
      return bytes;
    };
    auto* header = w.form->CacheListView->horizontalHeader();
    // The click lands 5 pixels inside the header section, so it hits that section and not a border
    // between two.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(4) + 5, 5));
    std::vector<uint64_t> ascending = sizes();
    QVERIFY(std::is_sorted(ascending.begin(), ascending.end()));
    // The largest row is the 2 GiB file plus the cache's own 300 B. The view shows it as "2.00
    // GB".
    QCOMPARE(ascending.back(), (2ull << 30) + 300);
    QCOMPARE(shown->index(shown->rowCount() - 1, 4).data().toString(), QStringLiteral("2.00 GB"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(4) + 5, 5));
    std::vector<uint64_t> descending = sizes();
    QVERIFY(std::is_sorted(descending.rbegin(), descending.rend()));
    // By browser name, as text.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, 5));
    // The third click sorts by the first column. Names are compared without regard to letter case,
    // starting from an empty string that sorts first.
    QString previous;
    for (int row = 0; row < shown->rowCount(); ++row) {
      const QString name = shown->index(row, 0).data().toString();
      QVERIFY(QString::compare(previous, name, Qt::CaseInsensitive) <= 0);
      previous = name;
    }
  }

  // Cancel (the button, or Esc) while the folders are emptied stops within the folder being
  // emptied; the status says what was freed and what was not; no closing notice.
  void cancelDuringEmptyingStopsAndSaysSo() {
    const struct {
      const char* how;
      bool escape;
    } cases[] = {{"button", false}, {"Esc", true}};
    for (const auto& c : cases) {
      test::TempDir tmp;
      const HomeAt home(tmp.Path());
      const std::string big = ManyFiles(tmp, "big");
      Cache chrome(tmp, "chrome");
      test::WriteFile(tmp / "outside.txt", "outside");
      // The window is shown and made active, because the Esc case sends the key to the focused
      // widget, and that needs a focused window.
      Window w;
      w.form->show();
      w.form->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
      w.Set(true, big, true, chrome.dir);
      bool cancelWasEnabled = false;
      w.world.dialogs.onAsk = [&] {
        QTimer::singleShot(0, [&] {
          cancelWasEnabled = w.form->btnCacheCancel->isEnabled();
          if (c.escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
          else
            QTest::mouseClick(w.form->btnCacheCancel, Qt::LeftButton);
        });
      };
      w.form->btnDeleteCacheFileClick();
      QVERIFY2(cancelWasEnabled, c.how);
      const FolderTally left = TallyFolder(big, nullptr);
      // Some files are left in the 4000-file folder. Chrome's folder is never reached because
      // Internet Explorer's row is emptied first. The status counts both as not emptied or not
      // fully emptied.
      QVERIFY2(left.files > 0, c.how);      // stopped before the end
      QVERIFY2(chrome.Untouched(), c.how);  // never reached
      QCOMPARE(test::ReadFile(tmp / "outside.txt"), std::string("outside"));
      QVERIFY2(w.Status().starts_with("已取消: 释放了 "), w.Status().c_str());
      QVERIFY2(w.Status().ends_with(", 2 个文件夹未清空或未清空完"), w.Status().c_str());
      QCOMPARE(w.Notice(), std::string());
      // After a cancel, the Cancel button is disabled again and Delete is enabled again.
      QVERIFY(!w.form->btnCacheCancel->isEnabled());
      QVERIFY(w.form->btnDeleteCacheFile->isEnabled());
    }
  }

  // Cancel while the folders are counted: no question, nothing deleted.
  void cancelDuringCountingDeletesNothing() {
    // The zero-timer click lands while the typed folder is still being counted, before any
    // question. All 4000 files stay, and the status reports the cancel with nothing deleted.
    test::TempDir tmp;
    const HomeAt home(tmp.Path());
    const std::string big = ManyFiles(tmp, "big");
    Window w;
    w.Set(true, big, false, "");
    QTimer::singleShot(0, [&] { QTest::mouseClick(w.form->btnCacheCancel, Qt::LeftButton); });
    w.form->btnDeleteCacheFileClick();
    QVERIFY(w.Questions().empty());
    QCOMPARE(TallyFolder(big, nullptr).files, uint64_t(4000));
    QCOMPARE(w.Status(), std::string("已取消,没有删除任何文件"));
    QCOMPARE(w.Notice(), std::string());
  }

  // Chromium profiles are listed with the name the user gave them in Local State, the folder
  // name beside it; the notices call the rows so too. A profile without a name keeps its folder
  // name alone.
  void chromiumProfilesShowTheirGivenNames() {
    test::TempDir tmp;
    FakeHome fake(tmp);
    Window w;
    w.form->FindBrowserCachesForTab();
    // Maps each found path to the text of the row's profile column.
    std::map<std::string, QString> shown;  // path -> profile column
    for (int row = 0; row < w.form->CacheListRows->rowCount(); ++row)
      shown[w.Entry(row).cache.path] = w.form->CacheListRows->At(row).subItems.at(0);
    int checked = 0;
    for (const test::LaidCache& laid : fake.laid) {
      if (laid.browser != "chrome" || laid.profile.empty()) continue;
      // "Default" and "Profile 3" have names given in the fake Local State. Any other Chrome
      // profile shows its folder name alone.
      const QString expected = laid.profile == "Default"     ? QString::fromUtf8("Person 1 (Default)")
                               : laid.profile == "Profile 3" ? QString::fromUtf8("Work 工作 (Profile 3)")
                                                             : QString::fromStdString(laid.profile);
      QCOMPARE(shown.at(laid.path), expected);
      ++checked;
    }
    // At least three Chrome profiles must have been checked, so the test cannot pass with an empty
    // list.
    QVERIFY(checked >= 3);
    // The label used in notices combines the browser, the profile's given name with its folder
    // name, and the kind of cache.
    for (const CacheTab::Entry& e : w.form->FoundCaches->Entries())
      if (e.cache.browser == "chrome" && e.cache.profile == "Profile 3" && e.cache.kind == kKindCache)
        QCOMPARE(CacheTab::Label(e.cache), std::string("Chrome Work 工作 (Profile 3) 缓存"));
  }

  // "刷新" and F5 look again: a cache folder made since appears, one removed goes, the sizes are
  // counted again, a browser started since is seen running; a row found again keeps its tick.
  void refreshFindsTheCachesAgain() {
    test::TempDir tmp;
    FakeHome fake(tmp);
    Window w;
    w.form->show();
    w.form->PageControl1->setCurrentIndex(3);
    QTRY_VERIFY(w.form->FoundCaches->AllCounted());
    const int rows = w.form->CacheListRows->rowCount();
    auto rowOf = [&](const std::string& path) {
      for (int row = 0; row < w.form->CacheListRows->rowCount(); ++row)
        if (w.Entry(row).cache.path == path) return row;
      return -1;
    };
    const test::LaidCache gone = fake.laid.at(1);
    const test::LaidCache grown = fake.laid.at(3);
    const std::vector<std::string> ticked =
        w.Tick([&](const BrowserCache& c) { return c.path == grown.path; });
    QCOMPARE(ticked.size(), size_t(1));
    QVERIFY(rowOf(gone.path) >= 0);
    QCOMPARE(w.Entry(rowOf(grown.path)).tally.files, uint64_t(test::BrowserHome::kFilesPerCache));
    for (int row = 0; row < rows; ++row) QVERIFY(w.Entry(row).inUse.empty());

    // Removed, grown, and Chrome started.
    std::filesystem::remove_all(gone.path);
    test::WriteFile(fs::JoinPath(grown.path, "new.bin"), std::string(1000, 'n'));
    test::StandIn chrome(tmp.Path(), "chrome");
    // The refresh drops the removed row and counts the grown cache at one extra file. That row
    // keeps its tick, and it is marked as running, so it will not be emptied.
    QTest::mouseClick(w.form->btnCacheRefresh, Qt::LeftButton);
    QTRY_VERIFY(w.form->FoundCaches->AllCounted());
    QCOMPARE(w.form->CacheListRows->rowCount(), rows - 1);
    QCOMPARE(rowOf(gone.path), -1);
    const int grownRow = rowOf(grown.path);
    QCOMPARE(w.Entry(grownRow).tally.files, uint64_t(test::BrowserHome::kFilesPerCache + 1));
    QVERIFY(w.form->CacheListRows->At(grownRow).checked);
    QCOMPARE(w.form->CacheListRows->At(grownRow).subItems.at(4), QString::fromUtf8("正在运行,不会清空"));
    QVERIFY(!w.Entry(grownRow).inUse.empty());

    // Made again: F5 on the tab finds it.
    test::WriteFile(fs::JoinPath(gone.path, "again.bin"), "a");
    QTest::keyClick(w.form->CacheListView, Qt::Key_F5);
    QTRY_VERIFY(w.form->FoundCaches->AllCounted());
    QCOMPARE(w.form->CacheListRows->rowCount(), rows);
    QVERIFY(rowOf(gone.path) >= 0);
    QCOMPARE(w.Entry(rowOf(gone.path)).tally.files, uint64_t(1));
  }

  // A folder that could not be emptied completely is named in the notice with the first thing
  // that stayed, in the window's words.
  void aFolderEmptiedOnlyInPartIsNamedWithWhy() {
    test::TempDir tmp;
    // A folder the user typed is emptied only inside the home folder.
    FakeHome fake(tmp);
    Cache ie(tmp, "fake/home/ie");
    const std::string kept = fs::JoinPath(ie.dir, test::Native("locked/kept.bin"));
    test::WriteFile(kept, "k");
    Window w;
    w.Set(true, ie.dir, false, "");
    {
      // The hold lives only inside this block, so the file can be deleted again once the click
      // ends. If the hold cannot be made on this system, the test is skipped.
      test::UndeletableFile hold(kept);
      if (!hold.Refusal().empty()) QSKIP(hold.Refusal().c_str());
      w.form->btnDeleteCacheFileClick();
    }
    const std::string notice = w.Notice();
    // The notice names the folder as not fully emptied, then quotes the kept file's path and the
    // reason its deletion failed. The held file keeps its content.
    QVERIFY2(notice.starts_with(std::string(kDeleteNotice) + "\nInternet Explorer: 未清空完 - 删除“" + kept +
                                "”失败："),
             notice.c_str());
    QVERIFY2(notice.ends_with("。"), notice.c_str());
    QCOMPARE(test::ReadFile(kept), std::string("k"));
  }

  // Real mouse clicks on the buttons must reach the same handlers that the other tests call
  // directly.
  void buttonsAreWiredToTheHandlers() {
    test::TempDir tmp;
    const HomeAt home(tmp.Path());
    Cache ie(tmp, "ie");
    Window w;
    w.form->show();  // FormShow fills the edits; set them afterwards
    w.Set(true, ie.dir, false, "");
    QTest::mouseClick(w.form->btnOpenFile, Qt::LeftButton);
    QCOMPARE(w.world.shell.opened, (std::vector<std::string>{ie.dir}));
    QTest::mouseClick(w.form->btnDeleteCacheFile, Qt::LeftButton);
    QVERIFY(ie.Emptied());
    QCOMPARE(w.Notice(), std::string(kDeleteNotice));
  }
};

}  // namespace zelvo

// `QTEST_MAIN` creates the application and runs every slot. `Q_OBJECT` in a .cpp file requires
// including the moc output that follows.
QTEST_MAIN(zelvo::CacheFormTest)
#include "CacheFormTest.moc"
