// The drive tree: probing drives through the window and building the drive nodes and rows.
#include <QLabel>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "app/RowModel.h"
#include "app/TreeNodes.h"
#include "app/UnitMain.h"
#include "support/FakeServices.h"
#include "support/FormProbe.h"

namespace zelvo {
namespace {

using Drive = test::FakeVolumes::Drive;

// Pairs a fake world with a main window built on its services. The drives are stored before
// TFormMain is constructed, so the form sees them from its first probe. form is declared after
// world, so it is destroyed first, while the services it was given still exist.
struct Window {
  test::FakeWorld world;
  std::unique_ptr<TFormMain> form;

  explicit Window(std::vector<Drive> drives) {
    world.volumes.drives = std::move(drives);
    form = std::make_unique<TFormMain>(world.services());
  }
  // The computer node is the tree's first top-level item.
  QTreeWidgetItem* Computer() const { return form->TreeView1->topLevelItem(0); }
};

// One drive of each kind, plus a CD drive whose second field is false and a NoRootDir entry. The
// first test's expected list shows that only these two are left out, while Removable, RamDisk and
// Unknown are kept.
std::vector<Drive> MixedDrives() {
  return {
      {"/", true, DriveType::Fixed},
      {"/media/cd", true, DriveType::CdRom},
      {"/media/empty", false, DriveType::CdRom},
      {"/mnt/share", true, DriveType::Remote},
      {"/mnt/gone", true, DriveType::NoRootDir},
      {"/mnt/stick", true, DriveType::Removable},
      {"/run/ram", true, DriveType::RamDisk},
      {"/srv/odd", true, DriveType::Unknown},
  };
}

}  // namespace

class DriveTreeTest : public QObject {
  Q_OBJECT

 private slots:
  void getComputerBuildsOneNodeAndOneRowPerUsableDrive() {
    Window w(MixedDrives());
    w.form->show();
    w.form->GetComputer();

    struct Expected {
      const char* name;
      int image;
    };
    // Image index per kind: Fixed 1, CdRom 2, Remote 3, and Removable, RamDisk and Unknown all
    // share 4. The list row uses the tree image minus one, so the fixed "/" gets tree image 1 and
    // row image 0.
    const std::vector<Expected> expected{{"/", 1},          {"/media/cd", 2}, {"/mnt/share", 3},
                                         {"/mnt/stick", 4}, {"/run/ram", 4},  {"/srv/odd", 4}};
    QTreeWidgetItem* computer = w.Computer();
    QCOMPARE(computer->childCount(), int(expected.size()));
    const RowModel* rows = w.form->ListView1Rows;
    QCOMPARE(rows->rowCount(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i) {
      QTreeWidgetItem* drive = computer->child(i);
      QCOMPARE(drive->text(0), QString::fromLatin1(expected[i].name));
      QCOMPARE(tree::ImageIndex(drive), expected[i].image);
      QCOMPARE(tree::SelectedIndex(drive), expected[i].image);
      // Each drive node stays collapsed and holds a single "Loading..." child with no images (-1
      // for both). That placeholder stands in for the drive's folders until they are listed.
      QVERIFY(!drive->isExpanded());
      QCOMPARE(drive->childCount(), 1);
      QCOMPARE(drive->child(0)->text(0), QStringLiteral("Loading..."));
      QCOMPARE(tree::ImageIndex(drive->child(0)), -1);
      QCOMPARE(tree::SelectedIndex(drive->child(0)), -1);
      const Row& row = rows->At(i);
      QCOMPARE(row.caption, QString::fromLatin1(expected[i].name));
      // A drive row carries exactly one sub-item, a single space, which is what the size column
      // shows. The date column has no sub-item and displays an empty string.
      QCOMPARE(row.subItems, QStringList{QStringLiteral(" ")});
      QCOMPARE(row.imageIndex, expected[i].image - 1);
      // What the list shows: the size column a blank, the date column nothing.
      QCOMPARE(rows->data(rows->index(i, 1), Qt::DisplayRole).toString(), QStringLiteral(" "));
      QCOMPARE(rows->data(rows->index(i, 2), Qt::DisplayRole).toString(), QString());
    }
    // Every candidate was probed once, in order.
    std::vector<std::string> candidates;
    for (const Drive& d : MixedDrives()) candidates.push_back(d.name);
    QCOMPARE(w.world.volumes.probed, candidates);
  }

  void selectingTheComputerNodeShowsTheDrives() {
    Window w({{"/", true, DriveType::Fixed}, {"/media/cd", true, DriveType::CdRom}});
    w.form->show();
    // Before any selection no local listing has happened. Selecting the computer node lists the
    // drives, which raises the counter from 0 to 1 without recording any folder as listed.
    QCOMPARE(FormProbe::LocalListing(*w.form), 0);
    w.form->TreeView1->setCurrentItem(w.Computer());
    QCOMPARE(w.Computer()->childCount(), 2);
    QCOMPARE(w.Computer()->child(1)->text(0), QStringLiteral("/media/cd"));
    QCOMPARE(w.form->ListView1Rows->rowCount(), 2);
    QCOMPARE(FormProbe::LocalListing(*w.form), 1);
    QVERIFY(FormProbe::ListedFolder(*w.form).empty());
    // The drive list is a listing too: the status line counts it.
    QCOMPARE(w.form->ZhuanTai->text(), QString::fromUtf8("2个对象    当前路径：我的电脑"));
    QVERIFY(w.world.dialogs.shown.empty());
  }

  // GetComputer on its own only rebuilds nodes and rows. Selection, expansion and the status line
  // stay as they were, and both views end with painting enabled.
  void getComputerNeitherSelectsNorExpandsNorWritesTheStatus() {
    Window w(MixedDrives());
    w.form->show();
    w.form->ZhuanTai->setText(QStringLiteral("before"));
    w.form->GetComputer();
    QVERIFY(w.form->TreeView1->currentItem() == nullptr);
    QVERIFY(!w.Computer()->isExpanded());
    QCOMPARE(w.form->ZhuanTai->text(), QStringLiteral("before"));
    QVERIFY(w.form->ListView1->selectionModel()->selectedRows().isEmpty());
    QVERIFY(w.form->TreeView1->updatesEnabled());
    QVERIFY(w.form->ListView1->updatesEnabled());
    QVERIFY(w.world.dialogs.shown.empty());
  }

  void rebuildingDiscardsEarlierSubtreesAndTheListedNode() {
    Window w({{"/", true, DriveType::Fixed}, {"/home", true, DriveType::Fixed}});
    w.form->show();
    w.form->GetComputer();
    // Pretend a drive was listed: it got folder nodes and became the listed node.
    QTreeWidgetItem* home = w.Computer()->child(1);
    tree::DeleteChildren(home);
    QTreeWidgetItem* folder = tree::AddNode(home, QStringLiteral("docs"), 5, 6);
    tree::AddNode(folder, QStringLiteral("."), -1, -1);
    FormProbe::ListedNode(*w.form) = folder;
    w.form->ListView1Rows->Reset({Row{QStringLiteral("x"), {}, 7, false, QStringLiteral("x")}});

    // A third drive appears between the two calls. It must come out as the third node and row,
    // with the Remote image, which is row index 2.
    w.world.volumes.drives.push_back({"/srv", true, DriveType::Remote});
    w.form->GetComputer();
    // The listed node is cleared because its subtree is gone. Each drive, including the one that
    // had folders, is back to a single placeholder.
    QVERIFY(FormProbe::ListedNode(*w.form) == nullptr);
    QCOMPARE(w.Computer()->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(w.Computer()->child(i)->childCount(), 1);
      QCOMPARE(w.Computer()->child(i)->child(0)->text(0), QStringLiteral("Loading..."));
    }
    QCOMPARE(w.Computer()->child(2)->text(0), QStringLiteral("/srv"));
    QCOMPARE(w.form->ListView1Rows->rowCount(), 3);
    QCOMPARE(w.form->ListView1Rows->At(2).imageIndex, 2);
  }

  // The only candidate is a CD drive without a disc, so no node or row survives and the computer
  // node ends empty.
  void withoutUsableDrivesTheComputerNodeIsEmptied() {
    Window w({{"/media/cd", false, DriveType::CdRom}});
    w.form->show();
    w.form->GetComputer();
    QCOMPARE(w.Computer()->childCount(), 0);
    QCOMPARE(w.form->ListView1Rows->rowCount(), 0);
  }

  // GetDrivernum appends the drive name followed by its image number for each usable drive, so
  // "D:" with CdRom becomes "D:2". Entries the caller already put in the vector are kept in front.
  void getDrivernumAppendsEntriesToTheCallersList() {
    Window w(
        {{"C:", true, DriveType::Fixed}, {"D:", true, DriveType::CdRom}, {"Z:", true, DriveType::Remote}});
    std::vector<std::string> entries{"kept"};
    w.form->GetDrivernum(entries);
    QCOMPARE(entries, (std::vector<std::string>{"kept", "C:1", "D:2", "Z:3"}));
  }

  // A probe that fails ends GetComputer with the tree and the list drawn again and the drives of
  // before in place; the selection shows the error in the error box, the refresh shows nothing.
  void failingProbeReachesTheErrorBoxOnlyFromASelection() {
    // This fake throws from DiskInDrive for "/media/cd" only once fail is set, so the first
    // listing succeeds and later ones fail partway through probing.
    struct FailingVolumes : test::FakeVolumes {
      bool fail = false;
      bool DiskInDrive(const std::string& drive) override {
        if (fail && drive == "/media/cd") throw std::runtime_error("Drive not ready");
        return test::FakeVolumes::DiskInDrive(drive);
      }
    } volumes;
    volumes.drives = {{"/", true, DriveType::Fixed}, {"/media/cd", true, DriveType::CdRom}};
    test::FakeWorld world;
    // Every service comes from the world except the volumes, which are the failing fake. volumes
    // is declared before form, so it outlives it.
    TFormMain form(
        Services{world.shell, world.dialogs, world.registry, volumes, world.hotkeys, world.programFolder});
    form.show();
    QTreeWidgetItem* computer = form.TreeView1->topLevelItem(0);
    form.TreeView1->setCurrentItem(computer);
    QCOMPARE(computer->childCount(), 2);
    QVERIFY(world.dialogs.shown.empty());

    volumes.fail = true;
    // On the refresh path the exception is swallowed: no dialog is shown, the two drive nodes from
    // before remain, and both views repaint again.
    form.FileToolButton9Click();  // the refresh of the drive list ignores the error
    QVERIFY(world.dialogs.shown.empty());
    QCOMPARE(computer->childCount(), 2);
    QVERIFY(form.TreeView1->updatesEnabled());
    QVERIFY(form.ListView1->updatesEnabled());

    // Selecting the computer node again: the error reaches the error box with its final ".".
    form.TreeView1->setCurrentItem(computer->child(0)->child(0));  // its "Loading..." child
    form.TreeView1->setCurrentItem(computer);
    QCOMPARE(world.dialogs.shown.size(), std::size_t(1));
    QCOMPARE(world.dialogs.shown[0].kind, std::string("error"));
    // The error box gets the exception text with a full stop appended, under kApplicationTitle.
    // Afterwards painting is re-enabled and the window stays enabled.
    QCOMPARE(world.dialogs.shown[0].text, std::string("Drive not ready."));
    QCOMPARE(world.dialogs.shown[0].caption, std::string(kApplicationTitle));
    QVERIFY(form.TreeView1->updatesEnabled());
    QVERIFY(form.ListView1->updatesEnabled());
    QVERIFY(form.isEnabled());
  }

  // A letter in either case, with or without a colon, is probed as the upper-case letter plus ":".
  // Digits, signs and the empty string are answered false without any probe, and other text such
  // as a mount point is probed as given.
  void diskInDriveTakesLettersInEitherCase_data() {
    QTest::addColumn<QString>("drive");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("probed");
    QTest::newRow("upper") << "D" << true << "D:";
    QTest::newRow("lower") << "d" << true << "D:";
    QTest::newRow("with colon") << "d:" << true << "D:";
    QTest::newRow("missing drive") << "q" << false << "Q:";
    QTest::newRow("digit") << "1" << false << "";
    QTest::newRow("sign") << "?" << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("mount point") << "/media/cd" << true << "/media/cd";
  }

  void diskInDriveTakesLettersInEitherCase() {
    QFETCH(QString, drive);
    QFETCH(bool, answer);
    QFETCH(QString, probed);
    // Only "D:" and "/media/cd" exist, so "Q:" is probed but answers false.
    Window w({{"D:", true, DriveType::CdRom}, {"/media/cd", true, DriveType::CdRom}});
    QCOMPARE(w.form->DiskInDrive(drive.toStdString()), answer);
    if (probed.isEmpty())
      QVERIFY(w.world.volumes.probed.empty());
    else
      QCOMPARE(w.world.volumes.probed, std::vector<std::string>{probed.toStdString()});
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::DriveTreeTest)
#include "DriveTreeTest.moc"
