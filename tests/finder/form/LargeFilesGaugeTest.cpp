// The large-file tab's gauge while a walk handles the window's messages.
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/UnitMain.h"
#include "support/FakeServices.h"
#include "support/TempDir.h"

namespace zelvo {

class LargeFilesGaugeTest : public QObject {
  Q_OBJECT

 private slots:
  void gaugeKeepsItsValueUntilTheFirstFile() {
    test::FakeWorld world;
    TFormMain form(world.services());
    test::TempDir dir;
    // Folders only: the walk examines no file at all, so the gauge has nothing new to show.
    for (int i = 0; i < 6000; ++i) test::MakeDirs(dir / ("d" + std::to_string(i)));
    form.Gauge2->setRange(0, 100);
    form.Gauge2->setValue(37);
    std::vector<int> seen;  // the gauge each time the walk handled messages
    QTimer probe;
    probe.setInterval(0);
    // Only message rounds inside the walk count: the walk has opened its folder (maximum 50).
    connect(&probe, &QTimer::timeout, &form, [&] {
      if (form.Gauge2->maximum() == 50) seen.push_back(form.Gauge2->value());
    });
    probe.start();
    form.EditFilePath->setText(QString::fromStdString(dir.Path()));
    form.edtMaxMB->setText(QStringLiteral("0"));
    form.BtnFindMaxFile->click();
    probe.stop();
    // Message rounds come from the walk's time budget, which a fast machine may never use up on
    // this tree.
    if (seen.empty()) QSKIP("the walk ended within one message round");
    for (int value : seen) QCOMPARE(value, 37);
    QCOMPARE(form.Gauge2->value(), form.Gauge2->maximum());  // full once the search is over
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::LargeFilesGaugeTest)
#include "LargeFilesGaugeTest.moc"
