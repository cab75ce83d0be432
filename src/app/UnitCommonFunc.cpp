#include "app/UnitCommonFunc.h"

namespace zelvo {

std::string GetIECachePath(Registry&) { return {}; }

std::string GetChromeCachePath(Registry&) { return {}; }

}  // namespace zelvo
