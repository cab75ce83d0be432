#include "app/UnitMain.h"

namespace zelvo {

void TFormMain::FileToolButton4Click() {}

}  // namespace zelvo
