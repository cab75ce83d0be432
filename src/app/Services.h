#pragma once

#include "app/Dialogs.h"
#include "platform/Hotkeys.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/Volumes.h"

namespace zelvo {

// The outside world of the main window, handed in at construction: main() passes the real
// services, tests pass fakes. The window does not own them; they outlive it.
struct Services {
  Shell& shell;
  Dialogs& dialogs;
  Registry& registry;
  VolumeSource& volumes;
  HotkeyRegistrar& hotkeys;
  // The folder that holds the program file, ending in the separator (FormShow puts it into the
  // two search edits).
  std::string programFolder;
};

}  // namespace zelvo
