#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Fs.h"

// One JSON object per line, for scripts.
namespace zelvo::cli {

// A JSON string literal, quotes included. Bytes that are not valid UTF-8 become U+FFFD, so that
// the output is always valid JSON whatever names the file system holds.
std::string JsonString(std::string_view text);

// Builds one object: JsonObject().Add("name", "x").Add("size", 5).Text() gives {"name":"x","size":5}.
class JsonObject {
 public:
  JsonObject& Add(std::string_view key, std::string_view text);
  JsonObject& Add(std::string_view key, const char* text) { return Add(key, std::string_view(text)); }
  JsonObject& Add(std::string_view key, const std::string& text) { return Add(key, std::string_view(text)); }
  JsonObject& Add(std::string_view key, uint64_t number);
  JsonObject& Add(std::string_view key, bool value);
  // Adds a value that is already JSON (a number in text, null).
  JsonObject& AddRaw(std::string_view key, std::string_view json);
  std::string Text() const { return body_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string body_ = "{";
};

// A file time in local time, ISO 8601 to the second: "yyyy-mm-ddThh:mm:ss" (a year past 9999
// takes more digits).
std::string IsoTime(fs::FileTime t);

}  // namespace zelvo::cli
