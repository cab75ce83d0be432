// The window over the system's own services on Windows (run under Wine): the drive tree shows
// the system's drives with the kinds the system gives them, and the cache tab shows the cache
// folders written to the system registry.
#include <windows.h>

#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <optional>
#include <string>

#include "app/TreeNodes.h"
#include "app/UnitMain.h"
#include "platform/Registry.h"
#include "platform/Volumes.h"
#include "support/FakeServices.h"

namespace zelvo {
namespace {

// The tree picture a drive of this kind gets, from the system's own answer.
int ExpectedPicture(const QString& drive) {
  const std::wstring root = drive.toStdWString() + L"\\";
  switch (GetDriveTypeW(root.c_str())) {
    case DRIVE_FIXED:
      return 1;
    case DRIVE_CDROM:
      return 2;
    case DRIVE_REMOTE:
      return 3;
    default:
      return 4;
  }
}

// Puts a registry value back as it was when made, on every way out of the test.
class RegistryValueGuard {
 public:
  RegistryValueGuard(Registry& registry, std::string key, std::string name)
      : registry_(registry), key_(std::move(key)), name_(std::move(name)) {
    keyExisted_ = registry_.KeyExists(key_);
    if (keyExisted_) old_ = registry_.ReadText(key_, name_);
  }
  ~RegistryValueGuard() {
    if (!keyExisted_)
      registry_.DeleteKey(key_);
    else if (old_)
      registry_.WriteText(key_, name_, *old_);
  }

 private:
  Registry& registry_;
  std::string key_, name_;
  bool keyExisted_ = false;
  std::optional<std::string> old_;
};

constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char kChrome[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Google Chrome";

}  // namespace

class WindowsServicesTest : public QObject {
  Q_OBJECT

 private slots:
  void theDriveTreeShowsTheSystemsDrivesWithTheirKinds() {
    auto volumes = CreateSystemVolumeSource();
    test::FakeWorld world;
    Services services{world.shell, world.dialogs, world.registry,
                      *volumes,    world.hotkeys, world.programFolder};
    TFormMain form(services);
    form.show();
    form.GetComputer();
    QTreeWidgetItem* computer = form.TreeView1->topLevelItem(0);
    QCOMPARE(computer->text(0), QString::fromUtf8("我的电脑"));
    QStringList names;
    for (int i = 0; i < computer->childCount(); ++i) {
      QTreeWidgetItem* drive = computer->child(i);
      names << drive->text(0);
      QCOMPARE(tree::ImageIndex(drive), ExpectedPicture(drive->text(0)));
    }
    // Wine always has its C: (the prefix, a fixed disk) and Z: (the host's root).
    QVERIFY2(names.contains(QStringLiteral("C:")) && names.contains(QStringLiteral("Z:")),
             qPrintable(names.join(' ')));
    QCOMPARE(tree::ImageIndex(computer->child(int(names.indexOf(QStringLiteral("C:"))))), 1);
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(names, sorted);
    QVERIFY(world.dialogs.shown.empty());
  }

  void theCacheTabShowsTheFoldersWrittenToTheRegistry() {
    auto registry = CreateSystemRegistry();
    RegistryValueGuard ie(*registry, kShellFolders, "Cache");
    RegistryValueGuard chrome(*registry, kChrome, "DisplayIcon");
    QVERIFY(registry->WriteText(kShellFolders, "Cache", "C:\\users\\zelvo-test\\INetCache"));
    QVERIFY(registry->WriteText(kChrome, "DisplayIcon", "C:\\Apps\\Chrome\\Application\\chrome.exe,0"));

    test::FakeWorld world;
    Services services{world.shell,   world.dialogs, *registry,
                      world.volumes, world.hotkeys, world.programFolder};
    TFormMain form(services);
    form.show();  // the folders are read when the window is first shown
    QCOMPARE(form.edtIECachePath->text(), QStringLiteral("C:\\users\\zelvo-test\\INetCache"));
    QCOMPARE(form.edtChrome->text(), QStringLiteral("C:\\Apps\\Chrome\\\\User Data\\Default\\Cache"));
    QVERIFY(world.dialogs.shown.empty());
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::WindowsServicesTest)
#include "WindowsServicesTest.moc"
