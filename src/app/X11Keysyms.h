#pragma once

#include <cstdint>

namespace zelvo {

// The X11 keysym of the key that a Windows virtual-key code names: letters give their lower-case
// keysym, the number pad its KP_ keysyms, VK_APPS the Menu key. 0 (NoSymbol) for a code that no
// hotkey entry can name.
uint32_t X11KeysymOf(unsigned virtualKey);

}  // namespace zelvo
