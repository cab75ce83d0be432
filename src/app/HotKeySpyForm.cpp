#include "app/HotKeySpy.h"
#include "app/UnitMain.h"

namespace zelvo {

void TFormMain::BuildHotKeys() {
  HotKeySpy1 = std::make_unique<THotKeySpy>(this, services_.hotkeys);
  // Property by property, in the order Enabled, Modifiers, VirtKey: the first entry is held as soon
  // as its key is set; the second is disabled first and never held.
  THotKeyItem& ctrlF12 = HotKeySpy1->HotKeys().Add();
  ctrlF12.SetEnabled(true);
  ctrlF12.SetModifiers({moControl});
  ctrlF12.SetVirtKey(vkF12);
  THotKeyItem& escape = HotKeySpy1->HotKeys().Add();
  escape.SetEnabled(false);
  escape.SetModifiers({});
  escape.SetVirtKey(vkEscape);
  // The window is built.
  HotKeySpy1->FinishLoading();
}

}  // namespace zelvo
