#pragma once

// The system registry as a test opens it. On POSIX the registry is a file, here one in the test's
// own temporary folder; on Windows (and under Wine) there is only the real one, so a test puts
// back what it changes there.
#include <cstdlib>
#include <memory>

#include "platform/Registry.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include <windows.h>

#include <string>

#include "platform/win32/WinText.h"
#endif

namespace zelvo::test {

inline std::unique_ptr<Registry> OpenTestRegistry(const TempDir& folder) {
#ifndef _WIN32
  setenv("ZELVO_REGISTRY_FILE", (folder / "registry.ini").c_str(), 1);
#else
  (void)folder;
#endif
  return CreateSystemRegistry();
}

#ifdef _WIN32
// A text value written into one view of the machine-wide registry (HKEY_LOCAL_MACHINE; Wine's
// prefix lets its user write there) for one test. The key must not exist before, and it is
// deleted with everything below it when the value goes.
class MachineValue {
 public:
  // `view` is KEY_WOW64_64KEY or KEY_WOW64_32KEY.
  MachineValue(const std::string& key, REGSAM view, const std::string& name, const std::string& text)
      : key_(win::Widen(key)), view_(view) {
    HKEY h = nullptr;
    DWORD disposition = 0;
    made_ = RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS | view_, nullptr, &h, &disposition) == ERROR_SUCCESS &&
            disposition == REG_CREATED_NEW_KEY;
    if (h == nullptr) return;
    if (!name.empty()) {
      const std::wstring value = win::Widen(text);
      RegSetValueExW(h, win::Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(h);
  }
  ~MachineValue() {
    if (made_) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), view_, 0);
  }
  MachineValue(const MachineValue&) = delete;
  MachineValue& operator=(const MachineValue&) = delete;

  // False when the key was there already (the test would change what it does not own) or could
  // not be made.
  bool Made() const { return made_; }

 private:
  std::wstring key_;
  REGSAM view_;
  bool made_ = false;
};

// True when `key` exists in the given view of the machine-wide registry.
inline bool MachineKeyExists(const std::string& key, REGSAM view) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, win::Widen(key).c_str(), 0, KEY_READ | view, &h) != ERROR_SUCCESS)
    return false;
  RegCloseKey(h);
  return true;
}
#endif

}  // namespace zelvo::test
