// The Windows registrar: a real message-only window with the real RegisterHotKey table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HotKeySpy.h"
#include "app/RecordingRegistrar.h"
#include "platform/win32/HotkeyWindow.h"

namespace zelvo {
namespace {

// Dispatches everything that is waiting in this thread's queue.
void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

constexpr unsigned kCtrl = MOD_CONTROL;

TEST(HotkeyWindow, IsAHiddenMessageOnlyWindow) {
  HotkeyWindow registrar;
  HWND window = registrar.Handle();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  // Message-only windows are found only among the children of HWND_MESSAGE.
  wchar_t className[256] = {};
  ASSERT_GT(GetClassNameW(window, className, 256), 0);
  EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, className, nullptr), window);
  EXPECT_NE(GetAncestor(window, GA_PARENT), GetDesktopWindow());
  // Messages other than WM_HOTKEY reach the default window procedure: it keeps the window text.
  EXPECT_TRUE(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"probe")));
  wchar_t text[16] = {};
  EXPECT_EQ(SendMessageW(window, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_EQ(std::wstring(text), L"probe");
}

TEST(HotkeyWindow, HoldsCtrlF12AndRefusesASecondHolder) {
  HotkeyWindow first;
  HotkeyWindow second;
  ASSERT_TRUE(first.Register(0, kCtrl, VK_F12));
  // Another window (as another program would) and another id of the same window are refused.
  EXPECT_FALSE(second.Register(0, kCtrl, VK_F12));
  EXPECT_FALSE(first.Register(1, kCtrl, VK_F12));
  // A different combination is free.
  EXPECT_TRUE(second.Register(0, kCtrl | MOD_SHIFT, VK_F12));

  EXPECT_TRUE(first.Unregister(0));
  EXPECT_FALSE(first.Unregister(0));  // nothing is held under that id any more
  EXPECT_TRUE(second.Register(1, kCtrl, VK_F12));
}

TEST(HotkeyWindow, DestroyingTheWindowReleasesWhatItHolds) {
  {
    HotkeyWindow first;
    ASSERT_TRUE(first.Register(3, kCtrl, VK_F11));
  }
  HotkeyWindow second;
  EXPECT_TRUE(second.Register(0, kCtrl, VK_F11));
}

TEST(HotkeyWindow, PostedHotkeyMessageReachesTheEntryCallback) {
  HotkeyWindow registrar;
  test::TestOwner owner;
  THotKeySpy spy(&owner, registrar);
  std::vector<std::string> log;
  THotKeyItem& first = spy.HotKeys().Add();
  first.SetModifiers({moControl});
  first.SetVirtKey(vkF12);
  spy.FinishLoading();
  ASSERT_TRUE(first.Registered());
  THotKeyItem& second = spy.HotKeys().Add();
  second.SetVirtKey(vkF11);
  first.SetOnHotKey([&](THotKeySpy* sender) {
    EXPECT_EQ(sender, &spy);
    log.push_back("entry 0");
  });
  second.SetOnHotKey([&](THotKeySpy*) { log.push_back("entry 1"); });
  spy.SetOnHotKeys([&](THotKeySpy*, uint16_t index) { log.push_back("monitor " + std::to_string(index)); });

  // As the system posts it: the id in wParam, modifiers and key in lParam. Only the low 16 bits
  // of wParam are the id.
  ASSERT_TRUE(PostMessageW(registrar.Handle(), WM_HOTKEY, 0, MAKELPARAM(MOD_CONTROL, VK_F12)));
  ASSERT_TRUE(PostMessageW(registrar.Handle(), WM_HOTKEY, 0x70001, MAKELPARAM(0, VK_F11)));
  PumpMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"entry 0", "monitor 0", "entry 1", "monitor 1"}));
}

TEST(HotkeyWindow, MonitorReleasesCtrlF12WhenDestroyed) {
  HotkeyWindow registrar;
  HotkeyWindow otherProgram;
  {
    test::TestOwner owner;
    THotKeySpy spy(&owner, registrar);
    THotKeyItem& item = spy.HotKeys().Add();
    item.SetModifiers({moControl});
    item.SetVirtKey(vkF12);
    ASSERT_TRUE(item.Registered());
    EXPECT_FALSE(otherProgram.Register(0, kCtrl, VK_F12));
  }
  EXPECT_TRUE(otherProgram.Register(0, kCtrl, VK_F12));
}

TEST(HotkeyWindow, EntryHeldElsewhereWaitsSilently) {
  HotkeyWindow otherProgram;
  ASSERT_TRUE(otherProgram.Register(0, kCtrl, VK_F12));
  HotkeyWindow registrar;
  test::TestOwner owner;
  THotKeySpy spy(&owner, registrar);
  THotKeyItem& item = spy.HotKeys().Add();
  item.SetModifiers({moControl});
  EXPECT_NO_THROW(item.SetVirtKey(vkF12));
  EXPECT_TRUE(item.Enabled());
  EXPECT_FALSE(item.Registered());
  // Once the other program lets go, loading again takes it.
  ASSERT_TRUE(otherProgram.Unregister(0));
  spy.FinishLoading();
  EXPECT_TRUE(item.Registered());
}

}  // namespace
}  // namespace zelvo
