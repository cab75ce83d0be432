#include "cache/ProfileLists.h"

#include <cstdint>

#include "common/Text.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

// Just enough of a JSON reader to find the keys of one object: values are read and skipped,
// and the keys of the object at the wanted path are collected.
class JsonKeys {
 public:
  JsonKeys(const std::string& text, std::vector<std::string> wanted) : s_(text), wanted_(std::move(wanted)) {}

  std::vector<std::string> Run() {
    std::vector<std::string> path;
    if (!Value(path, 0)) found_.clear();
    return found_;
  }

 private:
  void Blanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
      ++at_;
  }

  static void PutUtf8(uint32_t c, std::string& out) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  bool Hex4(uint32_t& out) {
    if (at_ + 4 > s_.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[at_++];
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= static_cast<uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  bool String(std::string& out) {
    if (at_ >= s_.size() || s_[at_] != '"') return false;
    ++at_;
    while (at_ < s_.size()) {
      const char c = s_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          uint32_t c1 = 0;
          if (!Hex4(c1)) return false;
          if (c1 >= 0xD800 && c1 < 0xDC00 && at_ + 1 < s_.size() && s_[at_] == '\\' && s_[at_ + 1] == 'u') {
            at_ += 2;
            uint32_t c2 = 0;
            if (!Hex4(c2)) return false;
            c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
          }
          PutUtf8(c1, out);
          break;
        }
        default:
          out += e;
      }
    }
    return false;
  }

  bool Value(std::vector<std::string>& path, int depth) {
    if (depth > 64) return false;
    Blanks();
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '{') {
      ++at_;
      const bool collect = path == wanted_;
      Blanks();
      if (at_ < s_.size() && s_[at_] == '}') return ++at_, true;
      while (true) {
        Blanks();
        std::string key;
        if (!String(key)) return false;
        Blanks();
        if (at_ >= s_.size() || s_[at_++] != ':') return false;
        if (collect) found_.push_back(key);
        path.push_back(key);
        const bool ok = Value(path, depth + 1);
        path.pop_back();
        if (!ok) return false;
        Blanks();
        if (at_ >= s_.size()) return false;
        if (s_[at_] == ',') {
          ++at_;
          continue;
        }
        return s_[at_++] == '}';
      }
    }
    if (c == '[') {
      ++at_;
      Blanks();
      if (at_ < s_.size() && s_[at_] == ']') return ++at_, true;
      std::vector<std::string> inArray = path;
      inArray.push_back("[]");
      while (true) {
        if (!Value(inArray, depth + 1)) return false;
        Blanks();
        if (at_ >= s_.size()) return false;
        if (s_[at_] == ',') {
          ++at_;
          continue;
        }
        return s_[at_++] == ']';
      }
    }
    if (c == '"') {
      std::string ignored;
      return String(ignored);
    }
    // A number, true, false or null.
    const std::size_t start = at_;
    while (at_ < s_.size() && s_[at_] != ',' && s_[at_] != '}' && s_[at_] != ']' && s_[at_] != ' ' &&
           s_[at_] != '\n' && s_[at_] != '\r' && s_[at_] != '\t')
      ++at_;
    return at_ > start;
  }

  const std::string& s_;
  std::vector<std::string> wanted_;
  std::vector<std::string> found_;
  std::size_t at_ = 0;
};

}  // namespace

bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
  return true;
}

std::vector<std::string> ProfilesInLocalState(const std::string& json) {
  std::vector<std::string> names;
  for (std::string& key : JsonKeys(json, {"profile", "info_cache"}).Run())
    if (IsPlainName(key)) names.push_back(std::move(key));
  return names;
}

std::vector<FirefoxProfile> ProfilesInIni(const std::string& ini) {
  std::vector<FirefoxProfile> profiles;
  bool inProfile = false;
  FirefoxProfile current;
  auto finish = [&] {
    if (inProfile && !current.path.empty()) profiles.push_back(current);
    current = FirefoxProfile();
  };
  std::size_t at = 0;
  while (at < ini.size()) {
    std::size_t end = ini.find('\n', at);
    if (end == std::string::npos) end = ini.size();
    const std::string line = TrimBlanks(ini.substr(at, end - at));
    at = end + 1;
    if (line.starts_with("[")) {
      finish();
      inProfile = line.starts_with("[Profile");
    } else if (inProfile && line.starts_with("Path=")) {
      current.path = line.substr(5);
    } else if (inProfile && line.starts_with("IsRelative=")) {
      current.relative = line.substr(11) != "0";
    }
  }
  finish();
  // A relative path must stay below the profiles.ini folder.
  std::vector<FirefoxProfile> kept;
  for (const FirefoxProfile& p : profiles) {
    if (p.relative) {
      bool plain = !p.path.empty() && p.path[0] != '/' && p.path[0] != '\\';
      std::size_t from = 0;
      while (plain && from <= p.path.size()) {
        std::size_t to = p.path.find_first_of("/\\", from);
        if (to == std::string::npos) to = p.path.size();
        plain = IsPlainName(p.path.substr(from, to - from));
        from = to + 1;
      }
      if (!plain) continue;
    }
    kept.push_back(p);
  }
  return kept;
}

std::string ReadSmallFile(const std::string& path, std::size_t limit) {
  fs::File file;
  if (!file.OpenRead(path)) return {};
  std::string text;
  char buf[65536];
  while (true) {
    const long long n = file.Read(buf, sizeof buf);
    if (n < 0) return {};
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    if (text.size() > limit) return {};
  }
  return text;
}

}  // namespace zelvo
