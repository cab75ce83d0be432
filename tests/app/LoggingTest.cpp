// The window's logging: ZELVO_LOG turns on the categories it names, and the core's lines arrive
// in the Qt category of their area; the others stay silent.
#include <QtTest>

#include "app/Logging.h"
#include "common/Log.h"

namespace zelvo {
namespace {

// "category: message" of every message Qt handles while a Capture lives.
QStringList* g_captured = nullptr;

void Keep(QtMsgType, const QMessageLogContext& context, const QString& message) {
  if (g_captured) g_captured->append(QString::fromLatin1(context.category) + ": " + message);
}

struct Capture {
  Capture() {
    g_captured = &lines;
    previous = qInstallMessageHandler(Keep);
  }
  ~Capture() {
    qInstallMessageHandler(previous);
    g_captured = nullptr;
  }
  QStringList lines;
  QtMessageHandler previous = nullptr;
};

}  // namespace

class LoggingTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    logging::SetSink({});
    QLoggingCategory::setFilterRules(QString());
    qunsetenv("ZELVO_LOG");
  }

  void silentWithoutZelvoLog() {
    qunsetenv("ZELVO_LOG");
    StartLogging();
    Capture capture;
    ZELVO_LOG(Finder, "skipped folder '/x/'");
    qCDebug(lcFileOps, "paste ended");
    QVERIFY(!logging::Enabled(logging::Area::Finder));
    QCOMPARE(capture.lines, QStringList());
  }

  void zelvoLogNamesTheAreasAndCoreLinesReachTheirCategory() {
    qputenv("ZELVO_LOG", "finder,fileops");
    StartLogging();
    Capture capture;
    ZELVO_LOG(Finder, "skipped folder '"
                          << "/x/"
                          << "': denied");
    ZELVO_LOG(Cache, "not wanted");
    qCDebug(lcFileOps, "paste ended: %s", "no room");
    qCDebug(lcBrowser, "not wanted either");
    QCOMPARE(capture.lines, (QStringList{"zelvo.finder: skipped folder '/x/': denied",
                                         "zelvo.fileops: paste ended: no room"}));
  }
};

}  // namespace zelvo

QTEST_GUILESS_MAIN(zelvo::LoggingTest)
#include "LoggingTest.moc"
