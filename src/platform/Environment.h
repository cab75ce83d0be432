#pragma once

#include <string>

// The process's environment and the machine's name.
namespace zelvo {

// The value of the environment variable `name` in UTF-8; "" when it is not set.
std::string EnvironmentVariable(const std::string& name);

// The machine's host name ("" when unknown).
std::string HostName();

}  // namespace zelvo
