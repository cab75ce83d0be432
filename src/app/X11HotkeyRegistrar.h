#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/Hotkeys.h"

struct xcb_connection_t;

namespace zelvo {

// System-wide hotkeys on X11: each combination is a passive grab of its key on the root window,
// made four times so that it is caught whatever the state of Num Lock and Caps Lock. The grabs
// live on the application's own display connection, so presses arrive through Qt's event queue
// on the window thread. A combination is refused when its key is not on the keyboard or another
// client (or another id here) already holds it. Destroying the registrar releases every grab.
class X11HotkeyRegistrar final : public HotkeyRegistrar, private QAbstractNativeEventFilter {
 public:
  // `connection` must stay open while the registrar lives; `root` is the screen's root window.
  X11HotkeyRegistrar(xcb_connection_t* connection, uint32_t root);
  ~X11HotkeyRegistrar() override;
  X11HotkeyRegistrar(const X11HotkeyRegistrar&) = delete;
  X11HotkeyRegistrar& operator=(const X11HotkeyRegistrar&) = delete;

  bool Register(int id, unsigned modifiers, unsigned virtualKey) override;
  bool Unregister(int id) override;

  // The registrar over the running Qt application's X11 connection; nullptr when the application
  // does not run on X11.
  static std::unique_ptr<X11HotkeyRegistrar> ForApplication();

 private:
  struct Grab {
    unsigned modifiers;  // as registered (MOD_ flags)
    unsigned virtualKey;
    uint8_t keycode;
    uint16_t mask;  // the X modifier mask without the lock keys
  };
  struct Masks {
    uint16_t alt, super, numLock;
  };

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  Masks ModifierMasks() const;
  uint8_t KeycodeOf(uint32_t keysym) const;
  std::vector<uint16_t> LockVariants(uint16_t mask) const;
  void Ungrab(const Grab& grab);

  xcb_connection_t* connection_;
  uint32_t root_;
  Masks masks_{};
  std::map<int, Grab> grabs_;
};

}  // namespace zelvo
