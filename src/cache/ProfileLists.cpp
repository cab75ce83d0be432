#include "cache/ProfileLists.h"

#include <nlohmann/json.hpp>
#include <set>

#include "common/Text.h"
#include "platform/SettingsFile.h"

namespace zelvo {
namespace {

// Reads the profiles of a Local State text as the parser goes, without building the document:
// only the keys of the first levels are kept, so that the cost follows the length of the text
// whatever its depth or the length of its keys.
class LocalStateReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::vector<ChromiumProfile> profiles;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool string(string_t& text) override {
    // "profile" -> "info_cache" -> <folder> -> "name"
    if (depth_ == 4 && keys_.size() == 4 && InInfoCache() && key_ == "name" && !profiles.empty() &&
        profiles.back().folder == keys_[3])
      profiles.back().name = text;
    return Value();
  }
  bool start_object(std::size_t) override { return Open(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& name) override {
    keyed_ = true;
    if (depth_ > kKept) return true;
    key_ = name;
    if (depth_ == 3 && keys_.size() == 3 && InInfoCache() && IsPlainName(name) && seen_.insert(name).second)
      profiles.push_back({name, {}});
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // The levels whose keys are kept: the whole text, "profile", "info_cache", a profile's folder.
  static constexpr std::size_t kKept = 4;

  // Inside the top object's "profile" -> "info_cache" (keys_[0] is the whole text's own "").
  bool InInfoCache() const { return keys_.size() >= 3 && keys_[1] == "profile" && keys_[2] == "info_cache"; }

  bool Value() {
    keyed_ = false;
    return true;
  }

  bool Open() {
    // The key that names the new container, or "" for an element of an array.
    if (depth_ < kKept) keys_.push_back(keyed_ ? key_ : std::string());
    ++depth_;
    keyed_ = false;
    key_.clear();
    return true;
  }

  bool Close() {
    --depth_;
    if (depth_ < kKept && !keys_.empty()) keys_.pop_back();
    keyed_ = false;
    return true;
  }

  std::vector<std::string> keys_;  // the keys of the open containers, first levels only
  std::size_t depth_ = 0;
  std::string key_;
  bool keyed_ = false;
  std::set<std::string> seen_;
};

}  // namespace

bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
  return true;
}

std::vector<ChromiumProfile> ChromiumProfiles(const std::string& json) {
  LocalStateReader reader;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(json, &reader);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) return {};
  return std::move(reader.profiles);
}

std::vector<std::string> ProfilesInLocalState(const std::string& json) {
  std::vector<std::string> names;
  for (ChromiumProfile& p : ChromiumProfiles(json)) names.push_back(std::move(p.folder));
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
    } else if (inProfile && line.starts_with("Name=")) {
      current.name = line.substr(5);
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
  std::string text;
  if (fs::ReadSettingsFile(path, limit, text) != fs::SettingsRead::Read) return {};
  return text;
}

}  // namespace zelvo
