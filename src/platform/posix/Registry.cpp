#include "platform/Registry.h"

namespace zelvo {

std::unique_ptr<Registry> CreateSystemRegistry() { return nullptr; }

}  // namespace zelvo
