#include "app/Icons.h"

namespace zelvo::icons {

QIcon ListIcon(int) { return {}; }
QIcon TreeIcon(int) { return {}; }
QIcon ToolGlyph(Glyph) { return {}; }

}  // namespace zelvo::icons
