// Chinese on every platform: Qt's own dialog buttons in Chinese once the program has loaded Qt's
// translation (from beside the program or from Qt's translations folder), and the font chosen as
// Windows would choose it.
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPushButton>
#include <QtTest>

#include "app/QtTranslation.h"
#include "app/Skin.h"

namespace zelvo {

class ChineseTextsTest : public QObject {
  Q_OBJECT

 private slots:
  // The first box is built before any translation is installed, so its Cancel caption must still
  // be Qt's English. QtTest runs slots in declaration order, so this check only holds while this
  // slot runs before anything else in the process installs the translation.
  void standardButtonsSpeakChineseOnceQtsTranslationIsLoaded() {
    QDialogButtonBox before(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(before.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));

    QVERIFY2(InstallQtTranslation(),
             "qtbase_zh_CN.qm was found neither beside the program nor in Qt's folder");
    // This fresh box is built after the install, so its captions come from the installed
    // translation. Yes and No are added so that captions carrying access keys are covered as well
    // as plain ones.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QString::fromUtf8("确定"));
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));
    // Yes and No carry their access keys: "是(&Y)", "否(&N)".
    QVERIFY(box.button(QDialogButtonBox::Yes)->text().startsWith(QString::fromUtf8("是")));
    QVERIFY(box.button(QDialogButtonBox::No)->text().startsWith(QString::fromUtf8("否")));
  }

  // Each row gives the installed families, the subset that supports Simplified Chinese, and the
  // family ProgramFontFamily must return. The rows cover four cases: SimSun is preferred over
  // Microsoft YaHei; names starting with "@" are passed over; WenQuanYi Micro Hei wins over
  // another Chinese font when no Windows font is present; WenQuanYi Micro Hei is also the answer
  // when no Chinese font is installed at all.
  void theFontIsChosenAsWindowsWould_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("chinese");
    QTest::addColumn<QString>("chosen");
    const QString wqy = QStringLiteral("WenQuanYi Micro Hei");
    const QString noto = QStringLiteral("Noto Sans CJK SC");
    QTest::newRow("Chinese Windows: SimSun")
        << QStringList{"Arial", "Microsoft YaHei", "SimSun", "@SimSun"}
        << QStringList{"Microsoft YaHei", "SimSun", "@SimSun"} << "SimSun";
    QTest::newRow("SimSun under its Chinese name")
        << QStringList{"Tahoma", QString::fromUtf8("宋体")} << QStringList{QString::fromUtf8("宋体")}
        << QString::fromUtf8("宋体");
    QTest::newRow("Microsoft YaHei without SimSun")
        << QStringList{"Segoe UI", "Microsoft YaHei"} << QStringList{"Microsoft YaHei"} << "Microsoft YaHei";
    QTest::newRow("no Windows font: WenQuanYi first")
        << QStringList{"DejaVu Sans", noto, wqy} << QStringList{noto, wqy} << wqy;
    QTest::newRow("another Chinese font, vertical forms passed over")
        << QStringList{"DejaVu Sans", "@" + noto, noto} << QStringList{"@" + noto, noto} << noto;
    QTest::newRow("no Chinese font at all") << QStringList{"DejaVu Sans"} << QStringList{} << wqy;
  }
  // Both lists come from the data rows, so the result does not depend on the fonts installed on
  // the machine that runs the test.
  void theFontIsChosenAsWindowsWould() {
    QFETCH(QStringList, families);
    QFETCH(QStringList, chinese);
    QFETCH(QString, chosen);
    QCOMPARE(skin::ProgramFontFamily(families, chinese), chosen);
  }

  // On this system: the chosen font is installed and draws the captions' characters.
  void theProgramFontHasTheCaptionsGlyphs() {
    // Unlike the data-driven test, this reads the real font database. It fails when ProgramFont's
    // family is not among the Simplified Chinese families, and it prints that family as the
    // failure message.
    const QFont font = skin::ProgramFont();
    QCOMPARE(font.pixelSize(), 12);
    QVERIFY2(QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(QFontInfo(font).family()),
             qPrintable(QFontInfo(font).family()));
    const QFontMetrics metrics(font);
    // inFontUcs4 checks each character of the caption text against the font itself, so a family
    // that is installed but lacks one of these glyphs still fails.
    for (const QChar c : QString::fromUtf8("文件管理器大文件查找关于"))
      QVERIFY(metrics.inFontUcs4(c.unicode()));
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::ChineseTextsTest)
#include "ChineseTextsTest.moc"
