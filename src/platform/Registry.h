#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zelvo {

// The current user's registry (HKEY_CURRENT_USER). On Windows this is the real registry; on POSIX
// a small file-backed stand-in that behaves the same way. Reading never creates or changes
// anything. The stand-in's file is $ZELVO_REGISTRY_FILE, or registry.ini under the user's config
// folder ($XDG_CONFIG_HOME or ~/.config, then zelvo/; none when neither is an absolute path).
//
// Key paths use "\" between their parts on every platform, as the registry itself does.
class Registry {
 public:
  virtual ~Registry() = default;

  // Reads the text value `name` of `key`, opening the key for reading only. Returns "" when the
  // key or the value is missing, and std::nullopt when the key cannot be read (the stand-in:
  // its file is not a regular file, too large or unreadable). Throws std::runtime_error when the
  // value exists but is not text.
  virtual std::optional<std::string> ReadText(const std::string& key, const std::string& name) = 0;

  // True when the key exists (it is not created).
  virtual bool KeyExists(const std::string& key) = 0;

  // Writes a text value (REG_SZ), creating the key when missing. True on success.
  virtual bool WriteText(const std::string& key, const std::string& name, const std::string& text) = 0;

  // Writes a number value (REG_DWORD): lets tests make a value that is not text.
  virtual bool WriteNumber(const std::string& key, const std::string& name, uint32_t number) = 0;

  // Deletes a key and everything below it; true when it is gone afterwards.
  virtual bool DeleteKey(const std::string& key) = 0;
};

std::unique_ptr<Registry> CreateSystemRegistry();

}  // namespace zelvo
