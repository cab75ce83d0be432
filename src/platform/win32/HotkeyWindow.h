#pragma once

#include <windows.h>

#include <memory>
#include <set>
#include <string>

#include "platform/Hotkeys.h"

namespace zelvo {

// System-wide hotkeys on Windows: a hidden message-only window (parent HWND_MESSAGE) for which
// every combination is registered with RegisterHotKey. WM_HOTKEY reaches it through the message
// queue of the thread that made it; the id is the low 16 bits of wParam. Every other message goes
// to the default window procedure. Destroying it releases what is still held, then the window,
// then its window class.
class HotkeyWindow final : public HotkeyRegistrar {
 public:
  HotkeyWindow();
  ~HotkeyWindow() override;
  HotkeyWindow(const HotkeyWindow&) = delete;
  HotkeyWindow& operator=(const HotkeyWindow&) = delete;

  bool Register(int id, unsigned modifiers, unsigned virtualKey) override;
  bool Unregister(int id) override;

  // The message window; null when it could not be made (then every combination is refused).
  HWND Handle() const { return window_.get(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // A registered window class, unregistered on destruction.
  class WindowClass {
   public:
    WindowClass(std::wstring name, HINSTANCE instance);
    ~WindowClass();
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;
    const wchar_t* Name() const { return name_.c_str(); }
    bool Valid() const { return atom_ != 0; }

   private:
    std::wstring name_;
    HINSTANCE instance_;
    ATOM atom_ = 0;
  };
  struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
  };

  WindowClass class_;  // declared before the window: it outlives it
  std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer> window_;
  std::set<int> held_;
};

}  // namespace zelvo
