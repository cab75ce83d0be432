#pragma once

// The system registry as a test opens it. On POSIX the registry is a file, here one in the test's
// own temporary folder; on Windows (and under Wine) there is only the real one, so a test puts
// back what it changes there.
#include <cstdlib>
#include <memory>

#include "platform/Registry.h"
#include "support/TempDir.h"

namespace zelvo::test {

inline std::unique_ptr<Registry> OpenTestRegistry(const TempDir& folder) {
#ifndef _WIN32
  setenv("ZELVO_REGISTRY_FILE", (folder / "registry.ini").c_str(), 1);
#else
  (void)folder;
#endif
  return CreateSystemRegistry();
}

}  // namespace zelvo::test
