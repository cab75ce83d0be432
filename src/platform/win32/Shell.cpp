#include "platform/Shell.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/win32/WinText.h"

namespace zelvo {
namespace {

class Win32Shell : public Shell {
 public:
  void Open(const std::string& target) override {
    // The default verb, no owner window, no parameters or working folder, a normal window. The
    // outcome is not reported.
    ShellExecuteW(nullptr, nullptr, win::Widen(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

}  // namespace

std::unique_ptr<Shell> CreateSystemShell() {
  return std::make_unique<Win32Shell>();
}

}  // namespace zelvo
