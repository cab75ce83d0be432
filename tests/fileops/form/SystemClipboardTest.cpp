// Copy, cut and paste through the system clipboard of a real X server (Xvfb), with xclip as the
// other program: what the window puts there for file managers, and files that another program
// put there pasted by the window.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QTableView>
#include <QUrl>
#include <QtTest>
#include <memory>
#include <string>

#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "platform/Fs.h"
#include "support/FakeServices.h"
#include "support/FormProbe.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Runs xclip with `arguments` while the window goes on answering the X server (it serves the
// clipboard it owns), and gives what xclip wrote.
QByteArray RunXclip(const QStringList& arguments) {
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"), arguments);
  if (!xclip.waitForStarted(5000)) return "xclip did not start";
  QElapsedTimer clock;
  clock.start();
  while (xclip.state() != QProcess::NotRunning && clock.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    xclip.waitForFinished(20);
  }
  if (xclip.state() != QProcess::NotRunning) {
    xclip.kill();
    xclip.waitForFinished();
    return "xclip did not finish";
  }
  return xclip.readAllStandardOutput();
}

QByteArray ClipboardAs(const char* type) {
  return RunXclip({"-selection", "clipboard", "-o", "-t", QString::fromLatin1(type)});
}

// Another program that owns the clipboard with one type of data, until it is ended.
class OtherOwner {
 public:
  OtherOwner(const char* type, const QByteArray& data) {
    xclip_.start(QStringLiteral("xclip"),
                 {"-quiet", "-selection", "clipboard", "-i", "-t", QString::fromLatin1(type)});
    xclip_.waitForStarted(5000);
    xclip_.write(data);
    xclip_.closeWriteChannel();
    // It owns the selection once the window sees data of that type there.
    QElapsedTimer clock;
    clock.start();
    auto owned = [type] {
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      return data && data->hasFormat(type) && !data->hasFormat("application/x-zelvo-copy-list");
    };
    while (clock.elapsed() < 5000 && !owned()) QTest::qWait(20);
  }
  ~OtherOwner() {
    xclip_.kill();
    xclip_.waitForFinished();
  }

 private:
  QProcess xclip_;
};

QByteArray Uri(const std::string& path) {
  return QUrl::fromLocalFile(ToQ(path)).toEncoded();
}

struct Window {
  TempDir dir;
  test::FakeWorld world;
  std::unique_ptr<TFormMain> form;

  Window() {
    world.volumes.drives = {{dir.Path(), true, DriveType::Fixed}};
    form = std::make_unique<TFormMain>(world.services());
    form->show();
  }
  void List(const std::string& folder) { form->ShowFolder(folder); }
  void Select(const QStringList& names) {
    form->ListView1->clearSelection();
    const RowModel& rows = *form->ListView1Rows;
    for (int i = 0; i < rows.rowCount(); ++i)
      if (names.contains(rows.At(i).ListedName()))
        form->ListView1->selectionModel()->select(rows.index(i, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
};

}  // namespace

class SystemClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { QGuiApplication::clipboard()->clear(); }

  void copyAndCutOfferTheFilesToOtherPrograms() {
    Window w;
    WriteFile(w.dir / "src/空 格.txt", "text");
    WriteFile(w.dir / "src/sub/in.txt", "in");
    w.List(w.dir / "src");
    w.Select({QString::fromUtf8("空 格.txt"), "sub"});
    w.form->FileToolButton2Click();
    QCOMPARE(w.form->ZhuanTai->text(), QString::fromUtf8("已复制 2 项"));

    // Folders first in the listing, so in the copy list.
    const QByteArray sub = Uri(w.dir / "src/sub");
    const QByteArray file = Uri(w.dir / "src/空 格.txt");
    QCOMPARE(ClipboardAs("x-special/gnome-copied-files"), "copy\n" + sub + "\n" + file);
    const QByteArray uris = ClipboardAs("text/uri-list");
    QVERIFY2(uris.contains(sub) && uris.contains(file), uris.constData());

    w.form->FileCutClick();
    QCOMPARE(w.form->ZhuanTai->text(), QString::fromUtf8("已剪切 2 项，粘贴时将移动它们"));
    QCOMPARE(ClipboardAs("x-special/gnome-copied-files"), "cut\n" + sub + "\n" + file);
    QCOMPARE(ClipboardAs("application/x-kde-cutselection"), QByteArray("1"));
  }

  void filesCopiedByAnotherProgramArePasted() {
    struct Case {
      const char* what;
      const char* type;
      bool cut;
      QByteArray (*data)(const QByteArray& file, const QByteArray& folder);
    };
    const Case cases[] = {
        {"a GNOME copy", "x-special/gnome-copied-files", false,
         [](const QByteArray& f, const QByteArray& d) { return "copy\n" + f + "\n" + d; }},
        {"a GNOME cut", "x-special/gnome-copied-files", true,
         [](const QByteArray& f, const QByteArray& d) { return "cut\n" + f + "\n" + d; }},
        {"a URI list", "text/uri-list", false,
         [](const QByteArray& f, const QByteArray& d) { return f + "\r\n" + d + "\r\n"; }},
    };
    for (const Case& c : cases) {
      Window w;
      WriteFile(w.dir / "from/a file.txt", "theirs");
      WriteFile(w.dir / "from/tree/deep.txt", "deep");
      WriteFile(w.dir / "mine.txt", "mine");
      test::MakeDirs(w.dir / "into");
      // The window's own copy list holds something else: the other program's copy is the later one.
      w.List(w.dir.Slash());
      w.Select({"mine.txt"});
      w.form->FileToolButton2Click();
      OtherOwner other(c.type, c.data(Uri(w.dir / "from/a file.txt"), Uri(w.dir / "from/tree")));
      w.List(w.dir / "into");
      w.form->FileToolButton3Click();
      QCOMPARE(ReadFile(w.dir / "into/a file.txt"), std::string("theirs"));
      QCOMPARE(ReadFile(w.dir / "into/tree/deep.txt"), std::string("deep"));
      QVERIFY2(!fs::Exists(w.dir / "into/mine.txt"), c.what);
      QCOMPARE(fs::Exists(w.dir / "from/a file.txt"), !c.cut);
      QCOMPARE(fs::Exists(w.dir / "from/tree"), !c.cut);
      QVERIFY2(w.world.dialogs.shown.empty(), c.what);
    }
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::SystemClipboardTest)
#include "SystemClipboardTest.moc"
