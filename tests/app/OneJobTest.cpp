// The window runs one long job at a time, and the buttons of the other tabs show it: while a
// paste, a picture analysis or a large-file search runs, the start and stop buttons of every
// other tab are greyed, a click on them changes nothing, and each comes back as it was.
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <map>

#include "app/BackgroundWork.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "platform/PathSep.h"
#include "support/FormProbe.h"
#include "support/FreshWindow.h"
#include "support/TempDir.h"

namespace zelvo {

class OneJobTest : public QObject, test::FreshWindow {
  Q_OBJECT

  // Each job button's enabled state, by object name.
  std::map<QString, bool> States() {
    std::map<QString, bool> states;
    for (QWidget* w :
         {static_cast<QWidget*>(form->FileToolButton3), static_cast<QWidget*>(form->FileToolButton4),
          static_cast<QWidget*>(form->BtnFindMaxFile), static_cast<QWidget*>(form->btnStop),
          static_cast<QWidget*>(form->btnFindPicType), static_cast<QWidget*>(form->btnBatchRename),
          static_cast<QWidget*>(form->btnDeleteCacheFile)})
      states[w->objectName()] = w->isEnabled();
    return states;
  }

  // Runs `start`, and once during the job it starts calls `during` from the window's event loop
  // (the local loop of the background work, or the event pumping of the large-file walk).
  void DuringJob(const std::function<bool()>& running, const std::function<void()>& during,
                 const std::function<void()>& start) {
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (seen || !running()) return;
      seen = true;
      during();
    });
    poll.start(1);
    start();
    poll.stop();
    QVERIFY2(seen, "the job ended before the window looked at it");
  }

 private slots:
  void init() { Open(); }
  void cleanup() { Close(); }

  // While a paste runs, "停止查找" does not look active, a click on it changes nothing on the
  // large-file tab, and the other tabs' buttons are greyed; all come back as they were.
  void APasteGreysEveryOtherTabsButtons() {
    test::TempDir dir;
    test::MakeDirs(dir / "dst");
    {
      std::FILE* file = std::fopen((dir / "big.bin").c_str(), "wb");
      QVERIFY(file);
      const std::string chunk(std::size_t{8} << 20, 'z');
      for (int i = 0; i < 32; ++i) QCOMPARE(std::fwrite(chunk.data(), 1, chunk.size(), file), chunk.size());
      std::fclose(file);
    }
    form->show();
    const std::map<QString, bool> before = States();
    QVERIFY(before.at("btnStop"));  // both large-file buttons are enabled at start
    FormProbe::CopyList(*form) = dir / "big.bin" + "\r\n";
    FormProbe::ListedFolder(*form) = dir / "dst" + kPathSep;
    FormProbe::LocalListing(*form) = 1;
    std::map<QString, bool> during;
    bool findEnabledAfterStopClick = true;
    DuringJob([] { return BackgroundWorkRunning(); },
              [&] {
                during = States();
                form->PageControl1->setCurrentIndex(1);
                QTest::mouseClick(form->btnStop, Qt::LeftButton);
                findEnabledAfterStopClick = form->BtnFindMaxFile->isEnabled();
                StopBackgroundWork();
              },
              [&] { form->FileToolButton3Click(); });
    for (const auto& [name, enabled] : during)
      QVERIFY2(!enabled, qPrintable(name + " looks active during a paste"));
    QVERIFY(!findEnabledAfterStopClick);
    QCOMPARE(FormProbe::StopSearch(*form), uint8_t{0});
    QCOMPARE(States(), before);
  }

  // While the picture analysis runs, only its own Cancel is active among the job buttons.
  void AnAnalysisGreysTheOtherTabsButtons() {
    test::TempDir dir;
    for (int i = 0; i < 3000; ++i) test::WriteFile(dir / ("p" + std::to_string(i)), "GIF89a");
    form->show();
    const std::map<QString, bool> before = States();
    form->PicDirectorPath->setText(QString::fromStdString(dir.Slash()));
    std::map<QString, bool> during;
    bool cancelActive = false;
    DuringJob([] { return BackgroundWorkRunning(); },
              [&] {
                during = States();
                cancelActive = form->PicCancel->isEnabled();
                QTest::mouseClick(form->btnStop, Qt::LeftButton);
                StopBackgroundWork();
              },
              [&] { form->btnFindPicTypeClick(); });
    for (const auto& [name, enabled] : during)
      QVERIFY2(!enabled, qPrintable(name + " looks active during an analysis"));
    QVERIFY(cancelActive);
    QCOMPARE(States(), before);
  }

  // The large-file walk answers the window's events while it runs: the other tabs' buttons wait
  // for it, greyed, and its own stop button stays active.
  void ALargeFileSearchGreysTheOtherTabsButtons() {
    test::TempDir dir;
    // Enough entries for the walk to hand the window its events a few times on its time budget.
    for (int i = 0; i < 30000; ++i)
      test::WriteFile(dir / ("d" + std::to_string(i % 300) + "/f" + std::to_string(i)), "x");
    form->show();
    const std::map<QString, bool> before = States();
    form->EditFilePath->setText(QString::fromStdString(dir.Slash()));
    form->edtMaxMB->setText(QStringLiteral("1"));
    std::map<QString, bool> during;
    DuringJob([&] { return FormProbe::Searching(*form); },
              [&] {
                during = States();
                QTest::mouseClick(form->btnStop, Qt::LeftButton);
              },
              [&] { form->BtnFindMaxFileClick(); });
    QVERIFY(during.at("btnStop"));
    const char* others[] = {"FileToolButton3", "FileToolButton4", "btnFindPicType", "btnBatchRename",
                            "btnDeleteCacheFile"};
    for (const char* name : others) QVERIFY2(!during.at(name), name);
    // The other tabs get their states back; the search's own buttons are idle after a stop.
    const std::map<QString, bool> after = States();
    for (const char* name : others) QCOMPARE(after.at(name), before.at(name));
    QVERIFY(after.at("BtnFindMaxFile"));
    QVERIFY(!after.at("btnStop"));
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::OneJobTest)
#include "OneJobTest.moc"
