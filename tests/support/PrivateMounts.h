#pragma once

#ifndef _WIN32
#include <functional>
#include <string>

namespace zelvo::test {

// True when this process may make mounts of its own (it runs as root and the kernel lets it
// take a mount namespace of its own).
bool CanMakePrivateMounts();

// Runs `body` in a child process with a mount namespace of its own, "/" made private, so that
// whatever it mounts (bind mounts of the real /etc included) is seen by nobody else and goes
// with it. Gives back what the body returned, or "child failed".
std::string RunInPrivateMounts(const std::function<std::string()>& body);

// Bind-mounts `from` on `onto` (read-only with readOnly); "" on success, else the reason.
std::string BindMount(const std::string& from, const std::string& onto, bool readOnly);

// Mounts an empty tmpfs on `onto`; "" on success, else the reason.
std::string MountTmpfs(const std::string& onto);

}  // namespace zelvo::test
#endif
