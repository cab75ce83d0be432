#include "app/UnitMain.h"

namespace zelvo {

void TFormMain::FileToolButton2Click() {}

void TFormMain::FileToolButton3Click() {}

bool TFormMain::CopySingleFile(const std::string&, const std::string&) { return false; }

}  // namespace zelvo
