// The main window's hotkey monitor: its two entries, what it asks of the registrar while the
// window is built and destroyed, and the desktop without system-wide hotkeys.
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/DesktopHotkeys.h"
#include "app/HotKeySpy.h"
#include "app/UnitMain.h"
#include "support/FakeServices.h"

namespace zelvo {

class HotKeySpyFormTest : public QObject {
  Q_OBJECT

 private slots:
  void holdsCtrlF12AndLeavesEscapeAlone() {
    test::FakeWorld world;
    {
      TFormMain form(world.services());
      THotKeySpy* spy = form.HotKeySpy1.get();
      QVERIFY(spy);
      QCOMPARE(form.HotKeySpy(), spy);
      QVERIFY(form.IsForm());
      QCOMPARE(spy->HotKeys().Count(), 2);
      const THotKeyItem& ctrlF12 = spy->HotKeys()[0];
      QVERIFY(ctrlF12.Enabled());
      QVERIFY(ctrlF12.Registered());
      QCOMPARE(ctrlF12.Modifiers(), TModifiers({moControl}));
      QCOMPARE(ctrlF12.VirtKey(), vkF12);
      QCOMPARE(ctrlF12.DisplayText(), std::string("Control_F12"));
      QVERIFY(!ctrlF12.OnHotKey());
      const THotKeyItem& escape = spy->HotKeys()[1];
      QVERIFY(!escape.Enabled());
      QVERIFY(!escape.Registered());
      QVERIFY(escape.Modifiers().Empty());
      QCOMPARE(escape.VirtKey(), vkEscape);
      QVERIFY(!escape.OnHotKey());
      QVERIFY(!spy->OnHotKeys());
      // Registered as soon as its key was set, then once more when the window was built.
      QCOMPARE(world.hotkeys.calls,
               (std::vector<std::string>{"register 0 2 123", "unregister 0", "register 0 2 123"}));

      // A press has no visible effect: no dialog, no call.
      world.hotkeys.Press(0);
      QVERIFY(world.dialogs.shown.empty());
      QCOMPARE(world.hotkeys.calls.size(), size_t(3));
    }
    // Closing the window releases Ctrl+F12.
    QCOMPARE(world.hotkeys.calls.back(), std::string("unregister 0"));
    QCOMPARE(world.hotkeys.calls.size(), size_t(4));
  }

  void heldElsewhereLeavesTheEntryWaitingSilently() {
    test::FakeWorld world;
    world.hotkeys.acceptRegister = false;
    TFormMain form(world.services());
    const THotKeyItem& ctrlF12 = form.HotKeySpy1->HotKeys()[0];
    QVERIFY(ctrlF12.Enabled());
    QVERIFY(!ctrlF12.Registered());
    QCOMPARE(world.hotkeys.calls, (std::vector<std::string>{"register 0 2 123", "register 0 2 123"}));
    form.show();
    QVERIFY(world.dialogs.shown.empty());
  }

  void secondMonitorOnTheWindowIsRefused() {
    test::FakeWorld world;
    TFormMain form(world.services());
    try {
      THotKeySpy second(&form, world.hotkeys);
      QFAIL("no error");
    } catch (const std::runtime_error& e) {
      QCOMPARE(std::string(e.what()), std::string("No more than one THotKeySpy-component on a form"));
    }
    QCOMPARE(form.HotKeySpy(), form.HotKeySpy1.get());
  }

  void desktopWithoutSystemHotkeysRefusesSilently() {
#ifdef _WIN32
    QSKIP("Windows always has system-wide hotkeys (see windowsHoldsCtrlF12ThroughItsMessageWindow)");
#endif
    // This test runs on the offscreen platform: no X11 connection, no message window.
    auto registrar = CreateDesktopHotkeyRegistrar();
    QVERIFY(registrar);
    test::FakeWorld world;
    Services services{world.shell,   world.dialogs, world.registry,
                      world.volumes, *registrar,    world.programFolder};
    TFormMain form(services);
    const THotKeyItem& ctrlF12 = form.HotKeySpy1->HotKeys()[0];
    QVERIFY(ctrlF12.Enabled());
    QVERIFY(!ctrlF12.Registered());
    QVERIFY(world.dialogs.shown.empty());
  }

  void windowsHoldsCtrlF12ThroughItsMessageWindow() {
#ifndef _WIN32
    QSKIP("the message-only window exists on Windows only");
#else
    // The registrar the program takes on Windows: the real message-only window, on the thread of
    // the window, which holds Ctrl+F12 from the start; the system then refuses it to anyone else.
    auto registrar = CreateDesktopHotkeyRegistrar();
    test::FakeWorld world;
    Services services{world.shell,   world.dialogs, world.registry,
                      world.volumes, *registrar,    world.programFolder};
    {
      TFormMain form(services);
      QVERIFY(form.HotKeySpy1->HotKeys()[0].Registered());
      QVERIFY(!RegisterHotKey(nullptr, 0x7123, MOD_CONTROL, VK_F12));
      QVERIFY(world.dialogs.shown.empty());
    }
    // Once the window is gone, so is the hold.
    registrar.reset();
    QVERIFY(RegisterHotKey(nullptr, 0x7123, MOD_CONTROL, VK_F12));
    QVERIFY(UnregisterHotKey(nullptr, 0x7123));
#endif
  }
};

}  // namespace zelvo

QTEST_MAIN(zelvo::HotKeySpyFormTest)
#include "HotKeySpyFormTest.moc"
