#pragma once

#include <memory>

#include "platform/Hotkeys.h"

namespace zelvo {

// The hotkey registrar for the running application: the message-only window on Windows, grabs on
// the root window on X11, and on a desktop without system-wide hotkeys (Wayland without X11, the
// offscreen platform) a registrar that refuses every combination, silently.
std::unique_ptr<HotkeyRegistrar> CreateDesktopHotkeyRegistrar();

}  // namespace zelvo
