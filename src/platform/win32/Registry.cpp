/*
 * Implements Registry over HKEY_CURRENT_USER, taking keys and names as narrow text and widening
 * them for each call. Reads open the key for queries only. Writes go through Open, which creates
 * the key when it is missing. Each open key is closed by its win::UniqueKey, or by hand in
 * KeyExists.
 */
#include "platform/Registry.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "platform/win32/WinText.h"

namespace zelvo {
namespace {

using win::Widen;

class Win32Registry : public Registry {
 public:
  std::optional<std::string> ReadText(const std::string& key, const std::string& name) override {
    win::UniqueKey k;
    // Opened for reading only: a missing key holds no value and is not created.
    const LSTATUS opened = RegOpenKeyExW(HKEY_CURRENT_USER, Widen(key).c_str(), 0, KEY_QUERY_VALUE, k.Put());
    // A missing key reads as empty text; any other failure to open gives no value at all.
    if (opened == ERROR_FILE_NOT_FOUND) return std::string();
    if (opened != ERROR_SUCCESS) return std::nullopt;
    const std::wstring valueName = Widen(name);
    std::vector<BYTE> data(256);
    DWORD type = 0;
    for (;;) {
      DWORD size = static_cast<DWORD>(data.size());
      const LSTATUS rc = RegQueryValueExW(k.Get(), valueName.c_str(), nullptr, &type, data.data(), &size);
      if (rc == ERROR_MORE_DATA) {
        // size now holds the bytes needed. The buffer gets one wide character more, and the query
        // repeats until it fits.
        data.resize(size + sizeof(wchar_t));
        continue;
      }
      if (rc != ERROR_SUCCESS) return std::string();  // a missing value reads as the empty text
      data.resize(size);
      break;
    }
    // Only text types are accepted. Anything else, such as a REG_DWORD written by WriteNumber,
    // throws instead of reading as text.
    if (type != REG_SZ && type != REG_EXPAND_SZ)
      throw std::runtime_error("Invalid data type for '" + name + "'");
    // Only whole wide characters are kept, then trailing terminators are stripped: 'ab' stored as
    // 6 bytes gives 3 characters, then 'ab'.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return win::Narrow(text);
  }

  bool KeyExists(const std::string& key) override {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Widen(key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
  }

  bool WriteText(const std::string& key, const std::string& name, const std::string& text) override {
    win::UniqueKey k;
    if (!Open(key, k)) return false;
    const std::wstring value = Widen(text);
    // The terminator is counted, so 'ab' is written as 6 bytes.
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(k.Get(), Widen(name).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()), bytes) == ERROR_SUCCESS;
  }

  bool WriteNumber(const std::string& key, const std::string& name, uint32_t number) override {
    win::UniqueKey k;
    if (!Open(key, k)) return false;
    const DWORD value = number;
    return RegSetValueExW(k.Get(), Widen(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value) == ERROR_SUCCESS;
  }

  bool DeleteKey(const std::string& key) override {
    const std::wstring w = Widen(key);
    RegDeleteTreeW(HKEY_CURRENT_USER, w.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, w.c_str());
    // Neither call's result is checked. The answer is whether the key can still be opened, so a
    // key that never existed also gives true.
    return !KeyExists(key);
  }

 private:
  // Opens the key with full access, creating it when missing.
  static bool Open(const std::string& key, win::UniqueKey& out) {
    return RegCreateKeyExW(HKEY_CURRENT_USER, Widen(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, out.Put(), nullptr) == ERROR_SUCCESS;
  }
};

}  // namespace

std::unique_ptr<Registry> CreateSystemRegistry() {
  return std::make_unique<Win32Registry>();
}

}  // namespace zelvo
