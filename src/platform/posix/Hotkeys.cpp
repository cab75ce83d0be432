/*
 * Each call to CreateSystemHotkeyRegistrar returns a new, separately owned
 * RefusingHotkeyRegistrar.
 */
#include "platform/Hotkeys.h"

namespace zelvo {

std::unique_ptr<HotkeyRegistrar> CreateSystemHotkeyRegistrar() {
  return std::make_unique<RefusingHotkeyRegistrar>();
}

}  // namespace zelvo
