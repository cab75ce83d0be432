/*
 * Picks the hotkey registrar: the system one on Windows, else X11 grabs when built in and
 * available, else one that refuses.
 */
#include "app/DesktopHotkeys.h"

#ifdef ZELVO_X11_HOTKEYS
#include "app/X11HotkeyRegistrar.h"
#endif

namespace zelvo {

std::unique_ptr<HotkeyRegistrar> CreateDesktopHotkeyRegistrar() {
#if defined(_WIN32)
  return CreateSystemHotkeyRegistrar();
#else
#ifdef ZELVO_X11_HOTKEYS
  if (auto x11 = X11HotkeyRegistrar::ForApplication()) return x11;
#endif
  return std::make_unique<RefusingHotkeyRegistrar>();
#endif
}

}  // namespace zelvo
