#include "platform/Shell.h"

namespace zelvo {

std::unique_ptr<Shell> CreateSystemShell() { return nullptr; }

}  // namespace zelvo
