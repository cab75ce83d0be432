#pragma once

#include <QPoint>

class QWidget;

namespace zelvo {

// Places the top-level `window` at `start` on the screen that holds that point. Where it would
// not fit there (a small screen, or large scaling), it is made smaller, down to its minimum size,
// and moved up and left just as far as it takes for all of it to be seen on that screen.
void PlaceOnScreen(QWidget& window, QPoint start);

}  // namespace zelvo
