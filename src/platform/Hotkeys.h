#pragma once

#include <functional>
#include <memory>

namespace zelvo {

// Holds system-wide key combinations for the hotkey monitor. A combination is named by an id,
// Win32 modifier flags (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8) and a Win32
// virtual-key code. Presses are reported through the handler, on the thread that owns the
// registrar (the window thread).
class HotkeyRegistrar {
 public:
  virtual ~HotkeyRegistrar() = default;

  // True when the system accepted the combination; false when it was refused (another program
  // or another id holds it, or no system-wide hotkeys are available here).
  virtual bool Register(int id, unsigned modifiers, unsigned virtualKey) = 0;

  // True when the registration under `id` was released.
  virtual bool Unregister(int id) = 0;

  // Called with the id of a registered combination each time it is pressed.
  void SetPressedHandler(std::function<void(int id)> handler) { pressed_ = std::move(handler); }

 protected:
  void Pressed(int id) {
    if (pressed_) pressed_(id);
  }

 private:
  std::function<void(int id)> pressed_;
};

// Refuses every combination, silently: for a desktop without system-wide hotkeys (Wayland without
// X11, the offscreen platform). Entries stay waiting.
class RefusingHotkeyRegistrar : public HotkeyRegistrar {
 public:
  bool Register(int, unsigned, unsigned) override { return false; }
  bool Unregister(int) override { return false; }
};

// The system's own registrar: on Windows a hidden message-only window that holds the
// registrations and receives WM_HOTKEY; elsewhere a RefusingHotkeyRegistrar (the GUI brings the
// X11 one, which needs the toolkit's display connection).
std::unique_ptr<HotkeyRegistrar> CreateSystemHotkeyRegistrar();

}  // namespace zelvo
