/*
 * Drive-tree handlers of TFormMain with empty bodies; DiskInDrive always answers false.
 */
#include "app/UnitMain.h"

namespace zelvo {

bool TFormMain::DiskInDrive(const std::string&) { return false; }

void TFormMain::GetDrivernum(std::vector<std::string>&) {}

void TFormMain::GetComputer() {}

}  // namespace zelvo
