/*
 * Creates the registrar as a HotkeyWindow: the constructor registers a window class and makes a
 * message-only window whose creation parameter is the object itself, so the window procedure can
 * reach it. Register and Unregister go straight to the system and record the ids that succeed in
 * held_, which the destructor releases first.
 */
#include "platform/Hotkeys.h"

#include <cstdint>

#include "platform/win32/HotkeyWindow.h"

namespace zelvo {

namespace {

// Each window gets a class of its own, so that several can live side by side.
std::wstring UniqueClassName(const void* owner) {
  // The process id and the address, both in decimal: pid 4120 and address 0x1000 give the suffix
  // 4120_4096.
  return L"ZelvoHotkeyWindow" + std::to_wstring(GetCurrentProcessId()) + L"_" +
         std::to_wstring(reinterpret_cast<uintptr_t>(owner));
}

}  // namespace

HotkeyWindow::WindowClass::WindowClass(std::wstring name, HINSTANCE instance)
    : name_(std::move(name)), instance_(instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &HotkeyWindow::WindowProc;
  wc.hInstance = instance_;
  wc.lpszClassName = name_.c_str();
  atom_ = RegisterClassExW(&wc);
}

HotkeyWindow::WindowClass::~WindowClass() {
  if (atom_) UnregisterClassW(name_.c_str(), instance_);
}

HotkeyWindow::HotkeyWindow() : class_(UniqueClassName(this), GetModuleHandleW(nullptr)) {
  // Without a class no window is made, so window_ stays null and Register refuses.
  if (!class_.Valid()) return;
  window_.reset(CreateWindowExW(0, class_.Name(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), this));
}

HotkeyWindow::~HotkeyWindow() {
  for (int id : held_) UnregisterHotKey(window_.get(), id);
}

bool HotkeyWindow::Register(int id, unsigned modifiers, unsigned virtualKey) {
  // Without the window a registration would go to the thread instead: refuse.
  if (!window_) return false;
  if (!RegisterHotKey(window_.get(), id, modifiers, virtualKey)) return false;
  held_.insert(id);
  return true;
}

bool HotkeyWindow::Unregister(int id) {
  // A failed release keeps the id in held_, so the destructor tries it again.
  if (!window_ || !UnregisterHotKey(window_.get(), id)) return false;
  held_.erase(id);
  return true;
}

LRESULT CALLBACK HotkeyWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // Keeps the this given to CreateWindowExW. Before this the slot reads zero, so a WM_HOTKEY
    // goes to the default procedure.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  } else if (message == WM_HOTKEY) {
    if (auto* self = reinterpret_cast<HotkeyWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
      self->Pressed(static_cast<int>(LOWORD(wParam)));
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

std::unique_ptr<HotkeyRegistrar> CreateSystemHotkeyRegistrar() {
  return std::make_unique<HotkeyWindow>();
}

}  // namespace zelvo
