// The X11 registrar on a real X server: grabs on the root window that other clients cannot take,
// presses that reach the monitor on the window thread, and the window that holds Ctrl+F12 while it
// lives. Another X client is played by a second display connection of this test.
#include <xcb/xcb.h>

#include <X11/keysym.h>
#include <QProcess>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopHotkeys.h"
#include "app/HotKeySpy.h"
#include "app/RecordingRegistrar.h"
#include "app/UnitMain.h"
#include "app/X11HotkeyRegistrar.h"
#include "app/X11Keysyms.h"
#include "support/FakeServices.h"

namespace zelvo {
namespace {

constexpr unsigned kModControl = 2;
constexpr unsigned kVkF12 = 0x7B;
constexpr unsigned kVkF11 = 0x7A;

// Another X client on the same display.
class OtherClient {
 public:
  OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }
  ~OtherClient() { xcb_disconnect(connection_); }

  uint8_t Keycode(uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    uint8_t found = 0;
    for (int code = 0; code < count && !found; ++code)
      if (syms[code * reply->keysyms_per_keycode] == keysym)
        found = static_cast<uint8_t>(setup->min_keycode + code);
    std::free(reply);
    return found;
  }

  // True when this client could grab the key with exactly these modifiers (and then lets go).
  bool CanGrab(uint32_t keysym, uint16_t modifiers) {
    const uint8_t keycode = Keycode(keysym);
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_grab_key_checked(connection_, 0, root_, modifiers, keycode,
                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool granted = error == nullptr;
    std::free(error);
    if (granted) {
      xcb_ungrab_key(connection_, keycode, root_, modifiers);
      Sync();
    }
    return granted;
  }

  bool Grab(uint32_t keysym, uint16_t modifiers) {
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_grab_key_checked(connection_, 0, root_, modifiers, Keycode(keysym),
                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
  }
  void Ungrab(uint32_t keysym, uint16_t modifiers) {
    xcb_ungrab_key(connection_, Keycode(keysym), root_, modifiers);
    Sync();
  }

 private:
  // Waits until the server has handled this client's requests.
  void Sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
};

constexpr uint16_t kNumLock = XCB_MOD_MASK_2;  // where Xvfb's keymap puts Num Lock
const uint16_t kLockVariants[] = {0, XCB_MOD_MASK_LOCK, kNumLock, XCB_MOD_MASK_LOCK | kNumLock};

// Types keys through the server's input, as a user would, with the focus wherever it is.
void TypeKeys(const QStringList& keys) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
  QVERIFY(xdotool.waitForFinished(10000));
  QCOMPARE(xdotool.exitCode(), 0);
}

}  // namespace

class X11HotkeysTest : public QObject {
  Q_OBJECT

 private slots:
  void keysymsOfTheVirtualKeys() {
    struct Case {
      TVirtKey key;
      uint32_t keysym;
    };
    const Case cases[] = {
        {vkF12, XK_F12},
        {vkF1, XK_F1},
        {vkF24, XK_F24},
        {vkEscape, XK_Escape},
        {vkA, XK_a},
        {vkZ, XK_z},
        {vk0, XK_0},
        {vk9, XK_9},
        {vkNumpad0, XK_KP_0},
        {vkNumpad9, XK_KP_9},
        {vkApps, XK_Menu},
        {vkBack, XK_BackSpace},
        {vkReturn, XK_Return},
        {vkCapital, XK_Caps_Lock},
        {vkPrior, XK_Prior},
        {vkNext, XK_Next},
        {vkSnapshot, XK_Print},
        {vkSelect, XK_Select},
        {vkExecute, XK_Execute},
        {vkNumlock, XK_Num_Lock},
        {vkScroll, XK_Scroll_Lock},
        {vkSpace, XK_space},
        {vkDivide, XK_KP_Divide},
        {vkSeparator, XK_KP_Separator},
    };
    for (const Case& c : cases) QCOMPARE(X11KeysymOf(VirtualKeyCode(c.key)), c.keysym);
    // Every key an entry can name has a keysym; no key at all has none.
    for (int i = 1; i < kVirtKeyCount; ++i)
      QVERIFY2(X11KeysymOf(VirtualKeyCode(TVirtKey(i))) != 0, VirtKeyName(TVirtKey(i)));
    QCOMPARE(X11KeysymOf(0), 0u);
  }

  void desktopRegistrarIsTheX11One() {
    auto registrar = CreateDesktopHotkeyRegistrar();
    QVERIFY(dynamic_cast<X11HotkeyRegistrar*>(registrar.get()));
  }

  void holdsCtrlF12AgainstOtherClientsWhateverTheLocks() {
    auto registrar = X11HotkeyRegistrar::ForApplication();
    QVERIFY(registrar);
    OtherClient other;
    QVERIFY(registrar->Register(0, kModControl, kVkF12));
    for (uint16_t locks : kLockVariants) QVERIFY(!other.CanGrab(XK_F12, XCB_MOD_MASK_CONTROL | locks));
    // Only that combination: F12 alone and Esc stay free.
    QVERIFY(other.CanGrab(XK_F12, 0));
    QVERIFY(other.CanGrab(XK_Escape, 0));
    // Another id of this program cannot take the same combination.
    QVERIFY(!registrar->Register(1, kModControl, kVkF12));

    QVERIFY(registrar->Unregister(0));
    QVERIFY(!registrar->Unregister(0));
    for (uint16_t locks : kLockVariants) QVERIFY(other.CanGrab(XK_F12, XCB_MOD_MASK_CONTROL | locks));
  }

  void refusedWhenAnotherClientHoldsItAndTakesNothing() {
    auto registrar = X11HotkeyRegistrar::ForApplication();
    OtherClient other;
    QVERIFY(other.Grab(XK_F11, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK));
    QVERIFY(!registrar->Register(0, kModControl, kVkF11));
    // The variants it could take were given back.
    QVERIFY(other.CanGrab(XK_F11, XCB_MOD_MASK_CONTROL));
    QVERIFY(other.CanGrab(XK_F11, XCB_MOD_MASK_CONTROL | kNumLock));
    other.Ungrab(XK_F11, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK);
    QVERIFY(registrar->Register(0, kModControl, kVkF11));
  }

  void destroyingTheRegistrarReleasesItsGrabs() {
    OtherClient other;
    {
      auto registrar = X11HotkeyRegistrar::ForApplication();
      QVERIFY(registrar->Register(4, kModControl, kVkF12));
      QVERIFY(!other.CanGrab(XK_F12, XCB_MOD_MASK_CONTROL));
    }
    QVERIFY(other.CanGrab(XK_F12, XCB_MOD_MASK_CONTROL));
  }

  void pressReachesTheMonitorOnTheWindowThread() {
    auto registrar = X11HotkeyRegistrar::ForApplication();
    test::TestOwner owner;
    THotKeySpy spy(&owner, *registrar);
    THotKeyItem& ctrlF12 = spy.HotKeys().Add();
    ctrlF12.SetModifiers({moControl});
    ctrlF12.SetVirtKey(vkF12);
    THotKeyItem& escape = spy.HotKeys().Add();
    escape.SetEnabled(false);
    escape.SetVirtKey(vkEscape);
    QVERIFY(ctrlF12.Registered());
    std::vector<std::string> log;
    ctrlF12.SetOnHotKey([&](THotKeySpy* sender) {
      QCOMPARE(sender, &spy);
      QCOMPARE(QThread::currentThread(), qApp->thread());
      log.push_back("entry 0");
    });
    spy.SetOnHotKeys([&](THotKeySpy*, uint16_t index) { log.push_back("monitor " + std::to_string(index)); });

    TypeKeys({QStringLiteral("Escape"), QStringLiteral("F12"), QStringLiteral("ctrl+F12")});
    QTRY_COMPARE(log.size(), size_t(2));
    QCOMPARE(log, (std::vector<std::string>{"entry 0", "monitor 0"}));

    // With Caps Lock on as well.
    TypeKeys({QStringLiteral("Caps_Lock"), QStringLiteral("ctrl+F12"), QStringLiteral("Caps_Lock")});
    QTRY_COMPARE(log.size(), size_t(4));
    // And with Num Lock on.
    TypeKeys({QStringLiteral("Num_Lock"), QStringLiteral("ctrl+F12"), QStringLiteral("Num_Lock")});
    QTRY_COMPARE(log.size(), size_t(6));
    // Nothing else arrives: Esc and F12 alone were not held.
    QTest::qWait(200);
    QCOMPARE(log.size(), size_t(6));
  }

  void windowHoldsCtrlF12WhileItLives() {
    auto registrar = CreateDesktopHotkeyRegistrar();
    test::FakeWorld world;
    Services services{world.shell,   world.dialogs, world.registry,
                      world.volumes, *registrar,    world.programFolder};
    OtherClient other;
    {
      TFormMain form(services);
      QVERIFY(form.HotKeySpy1->HotKeys()[0].Registered());
      QVERIFY(!other.CanGrab(XK_F12, XCB_MOD_MASK_CONTROL));
      QVERIFY(other.CanGrab(XK_Escape, 0));
    }
    QVERIFY(other.CanGrab(XK_F12, XCB_MOD_MASK_CONTROL));
    QVERIFY(world.dialogs.shown.empty());
  }
};

}  // namespace zelvo

int main(int argc, char** argv) {
  // This test needs the X11 platform on a real server (DISPLAY).
  qputenv("QT_QPA_PLATFORM", "xcb");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  zelvo::X11HotkeysTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "X11HotkeysTest.moc"
