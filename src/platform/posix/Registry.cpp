#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/Fs.h"
#include "platform/SettingsFile.h"

// The stand-in for the current user's registry: one text file that lists each key in brackets and
// its values below it, as
//
//   [Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders]
//   Cache=sz:/home/u/.cache
//   Count=dword:5
//
// Names and texts escape "\", "=", "]" and line breaks with a backslash. Key and value names
// compare without regard to ASCII letter case, as the registry's do. The file is read anew for
// every call (never blocking: only a regular file is read, up to a bound) and rewritten whole
// (through a temporary file and a rename, keeping its mode) for every change. Reading creates and
// changes nothing.
namespace zelvo {
namespace {

struct Value {
  bool isText = true;
  std::string data;  // the text, or the number in decimal
};

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      const int x = Lower(a[i]), y = Lower(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
  static int Lower(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : static_cast<unsigned char>(c); }
};

using Values = std::map<std::string, Value, NoCase>;
using Keys = std::map<std::string, Values, NoCase>;

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '=':
        out += "\\e";
        break;
      case ']':
        out += "\\b";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    switch (text[++i]) {
      case 'e':
        out.push_back('=');
        break;
      case 'b':
        out.push_back(']');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      default:
        out.push_back(text[i]);
    }
  }
  return out;
}

// Key paths without "\" at either end, so "Software\X\" and "Software\X" are one key.
std::string CleanKey(const std::string& key) {
  std::size_t b = 0, e = key.size();
  while (b < e && key[b] == '\\') ++b;
  while (e > b && key[e - 1] == '\\') --e;
  return key.substr(b, e - b);
}

bool IsBelowOrSame(const std::string& key, const std::string& folder) {
  if (key.size() < folder.size()) return false;
  for (std::size_t i = 0; i < folder.size(); ++i)
    if (NoCase::Lower(key[i]) != NoCase::Lower(folder[i])) return false;
  return key.size() == folder.size() || key[folder.size()] == '\\';
}

// Makes the key and every key above it, as the registry has them.
Values& EnsureKey(Keys& keys, const std::string& key) {
  for (std::size_t i = key.find('\\'); i != std::string::npos; i = key.find('\\', i + 1))
    keys[key.substr(0, i)];
  return keys[key];
}

class FileRegistry : public Registry {
 public:
  explicit FileRegistry(std::string path) : path_(std::move(path)) {}

  std::optional<std::string> ReadText(const std::string& key, const std::string& name) override {
    Keys keys;
    if (!Load(keys)) return std::nullopt;
    const std::string k = CleanKey(key);
    auto it = keys.find(k);
    if (it == keys.end()) return std::string();  // a missing key holds no value
    auto v = it->second.find(name);
    if (v == it->second.end()) return std::string();
    if (!v->second.isText) throw std::runtime_error("Invalid data type for '" + name + "'");
    return v->second.data;
  }

  bool KeyExists(const std::string& key) override {
    Keys keys;
    if (!Load(keys)) return false;
    const std::string k = CleanKey(key);
    for (const auto& [name, values] : keys)
      if (IsBelowOrSame(name, k)) return true;
    return false;
  }

  bool WriteText(const std::string& key, const std::string& name, const std::string& text) override {
    return Write(key, name, Value{true, text});
  }

  bool WriteNumber(const std::string& key, const std::string& name, uint32_t number) override {
    return Write(key, name, Value{false, std::to_string(number)});
  }

  bool DeleteKey(const std::string& key) override {
    Keys keys;
    if (!Load(keys)) return false;
    const std::string k = CleanKey(key);
    for (auto it = keys.begin(); it != keys.end();) {
      if (IsBelowOrSame(it->first, k))
        it = keys.erase(it);
      else
        ++it;
    }
    return Save(keys);
  }

 private:
  bool Write(const std::string& key, const std::string& name, Value value) {
    Keys keys;
    if (!Load(keys)) return false;
    EnsureKey(keys, CleanKey(key))[name] = std::move(value);
    return Save(keys);
  }

  // A missing file is an empty registry; a file that exists but cannot be read (or is not a
  // regular file) is a failure.
  bool Load(Keys& keys) const {
    if (path_.empty()) return true;  // no place for a store: nothing is kept
    std::string text;
    const fs::SettingsRead read = fs::ReadSettingsFile(path_, fs::kSettingsFileLimit, text);
    if (read == fs::SettingsRead::Missing) return true;
    if (read != fs::SettingsRead::Read) return false;
    std::istringstream in(text);
    std::string line;
    Values* current = nullptr;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        current = &keys[Unescape(line.substr(1, line.size() - 2))];
        continue;
      }
      const std::size_t eq = line.find('=');
      if (!current || eq == std::string::npos) continue;
      const std::string name = Unescape(line.substr(0, eq));
      const std::string rest = line.substr(eq + 1);
      if (rest.rfind("sz:", 0) == 0)
        (*current)[name] = Value{true, Unescape(rest.substr(3))};
      else if (rest.rfind("dword:", 0) == 0)
        (*current)[name] = Value{false, rest.substr(6)};
    }
    return true;
  }

  bool Save(const Keys& keys) const {
    if (path_.empty()) return false;
    const std::size_t slash = path_.rfind('/');
    if (slash != std::string::npos && slash > 0 && !fs::CreateDirectories(path_.substr(0, slash)))
      return false;
    std::ostringstream out;
    for (const auto& [key, values] : keys) {
      out << '[' << Escape(key) << "]\n";
      for (const auto& [name, value] : values)
        out << Escape(name) << '=' << (value.isText ? "sz:" : "dword:") << Escape(value.data) << '\n';
    }
    const std::string text = out.str();
    const std::string temp = path_ + ".new-" + std::to_string(getpid());
    fs::File f;
    if (!f.Create(temp, true)) return false;
    // The store keeps its mode (only the user may read a new one).
    struct stat old;
    const mode_t mode = stat(path_.c_str(), &old) == 0 ? (old.st_mode & 0777) : 0600;
    const bool written = fchmod(f.NativeHandle(), mode) == 0 && f.WriteAll(text.data(), text.size()) &&
                         fsync(f.NativeHandle()) == 0;
    if (!f.Close() || !written || rename(temp.c_str(), path_.c_str()) != 0) {
      unlink(temp.c_str());
      return false;
    }
    return true;
  }

  std::string path_;
};

// The store's file; "" when there is no place for one (no absolute config or home folder).
std::string RegistryFile() {
  if (const char* p = std::getenv("ZELVO_REGISTRY_FILE"); p && *p) return p;
  std::string config;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x && x[0] == '/')
    config = x;
  else if (const std::string home = fs::HomeFolder(); fs::IsAbsolute(home))
    config = home + "/.config";
  else
    return {};
  return config + "/zelvo/registry.ini";
}

}  // namespace

std::unique_ptr<Registry> CreateSystemRegistry() {
  return std::make_unique<FileRegistry>(RegistryFile());
}

}  // namespace zelvo
