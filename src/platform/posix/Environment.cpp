/*
 * Looks up environment variables and the host name, giving an empty string when either is
 * unavailable.
 */
#include "platform/Environment.h"

#include <unistd.h>

#include <cstdlib>

namespace zelvo {

std::string EnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

std::string HostName() {
  char name[256] = {};
  // The last byte stays zero, terminating a truncated name.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace zelvo
