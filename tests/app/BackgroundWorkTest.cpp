// Long work on a worker thread while the window's thread keeps handling events.
#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/BackgroundWork.h"

namespace zelvo {

class BackgroundWorkTest : public QObject {
  Q_OBJECT

 private slots:
  // A timer of the window's thread fires while the work runs, and ticks show its progress.
  void eventsAreHandledAndProgressIsShownWhileTheWorkRuns() {
    WindowProgress progress;
    std::atomic<bool> eventSeen{false};
    QTimer::singleShot(10, [&] { eventSeen = true; });
    int ticks = 0;
    uint64_t lastItems = 0;
    const bool ran = RunInBackground(
        progress,
        [&] {
          progress.Total(3, 0);
          for (int i = 0; i < 3; ++i) {
            progress.Item("entry");
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
          }
          // The work ends only after the window's thread has handled the timer.
          while (!eventSeen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&](const WorkSnapshot& s) {
          ++ticks;
          lastItems = s.items;
          QCOMPARE(s.totalItems, uint64_t{3});
        });
    QVERIFY(ran);
    QVERIFY(eventSeen);
    QVERIFY(ticks >= 2);  // at least one during the work and the final one
    QCOMPARE(lastItems, uint64_t{3});
  }

  // Cancel from the window's thread reaches the work through its progress.
  void stopReachesTheWork() {
    WindowProgress progress;
    QTimer::singleShot(20, [] { StopBackgroundWork(); });
    bool sawStop = false;
    RunInBackground(progress,
                    [&] {
                      for (int i = 0; i < 5000 && !progress.StopRequested(); ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                      sawStop = progress.StopRequested();
                    },
                    {});
    QVERIFY(sawStop);
    QVERIFY(progress.Snapshot().stopRequested);
  }

  // Nothing runs twice at once: a second call while one runs is refused and runs nothing.
  void aSecondCallWhileOneRunsIsRefused() {
    WindowProgress outer;
    bool innerRan = false;
    bool innerAccepted = true;
    QTimer::singleShot(5, [&] {
      WindowProgress inner;
      innerAccepted = RunInBackground(inner, [&] { innerRan = true; }, {});
    });
    RunInBackground(outer, [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }, {});
    QVERIFY(!innerAccepted);
    QVERIFY(!innerRan);
    QVERIFY(!BackgroundWorkRunning());
  }

  // An exception that escapes the work reaches the caller on the window's thread.
  void anEscapedErrorReachesTheCaller() {
    WindowProgress progress;
    try {
      RunInBackground(progress, [] { throw std::runtime_error("disk gone"); }, {});
      QFAIL("no exception");
    } catch (const std::runtime_error& e) {
      QCOMPARE(QString(e.what()), QString("disk gone"));
    }
    QVERIFY(!BackgroundWorkRunning());
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::BackgroundWorkTest)
#include "BackgroundWorkTest.moc"
