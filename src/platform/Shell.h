#pragma once

#include <memory>
#include <string>

namespace zelvo {

// Hands a file, folder or web address to the system's default action, as a double click in the
// system's file browser would: a folder opens in the file browser, a document in its program,
// an address in the web browser. Never waits for what it starts; the outcome is not reported.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual void Open(const std::string& target) = 0;
};

// Win32: ShellExecuteW with the default verb and a normal window. POSIX: xdg-open, detached.
std::unique_ptr<Shell> CreateSystemShell();

}  // namespace zelvo
