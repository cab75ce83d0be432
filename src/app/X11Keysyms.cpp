/*
 * Maps a Windows virtual-key code to an X11 keysym. Four contiguous runs of codes are shifted onto
 * the first keysym of the matching keysym run, a fixed table covers single keys, and any other
 * code gives 0, for which KeycodeOf finds no key and Register refuses the combination.
 */
#include "app/X11Keysyms.h"

#include <X11/keysym.h>

namespace zelvo {

uint32_t X11KeysymOf(unsigned virtualKey) {
  // The runs rely on the keysyms 0..9, a..z, KP_0..KP_9 and F1..F24 being consecutive.
  if (virtualKey >= 0x30 && virtualKey <= 0x39) return XK_0 + (virtualKey - 0x30);
  // Letters map to the lower-case keysyms, so 0x41 gives XK_a and 0x5A gives XK_a + 25, which is
  // XK_z.
  if (virtualKey >= 0x41 && virtualKey <= 0x5A) return XK_a + (virtualKey - 0x41);
  if (virtualKey >= 0x60 && virtualKey <= 0x69) return XK_KP_0 + (virtualKey - 0x60);
  // 0x70..0x87 covers 24 codes: 0x70 gives XK_F1 and 0x87 gives XK_F1 + 23, which is XK_F24.
  if (virtualKey >= 0x70 && virtualKey <= 0x87) return XK_F1 + (virtualKey - 0x70);
  switch (virtualKey) {
    case 0x03:
      return XK_Cancel;
    case 0x08:
      return XK_BackSpace;
    case 0x09:
      return XK_Tab;
    case 0x0C:
      return XK_Clear;
    case 0x0D:
      return XK_Return;
    case 0x13:
      return XK_Pause;
    case 0x14:
      return XK_Caps_Lock;
    case 0x1B:
      return XK_Escape;
    case 0x20:
      return XK_space;
    case 0x21:
      return XK_Prior;
    case 0x22:
      return XK_Next;
    case 0x23:
      return XK_End;
    case 0x24:
      return XK_Home;
    case 0x25:
      return XK_Left;
    case 0x26:
      return XK_Up;
    case 0x27:
      return XK_Right;
    case 0x28:
      return XK_Down;
    case 0x29:
      return XK_Select;
    case 0x2B:
      return XK_Execute;
    case 0x2C:
      return XK_Print;
    case 0x2D:
      return XK_Insert;
    case 0x2E:
      return XK_Delete;
    case 0x2F:
      return XK_Help;
    case 0x5D:
      return XK_Menu;
    case 0x6A:
      return XK_KP_Multiply;
    case 0x6B:
      return XK_KP_Add;
    case 0x6C:
      return XK_KP_Separator;
    case 0x6D:
      return XK_KP_Subtract;
    case 0x6E:
      return XK_KP_Decimal;
    case 0x6F:
      return XK_KP_Divide;
    case 0x90:
      return XK_Num_Lock;
    case 0x91:
      return XK_Scroll_Lock;
    default:
      return 0;
  }
}

}  // namespace zelvo
