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

// The length of the valid UTF-8 sequence at the start of `s` (not empty), or 0 when it is not
// valid (a stray or cut-off byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view s);
bool IsValidUtf8(std::string_view text);

// The bytes in standard base64 (RFC 4648, "+/" and "=" padding).
std::string Base64(std::string_view bytes);

// The two-character escape that JSON and C both give a line feed, carriage return or tab: a
// backslash and n, r or t. nullptr for any other character.
const char* ShortEscape(char c);

// Builds one object: JsonObject().Add("name", "x").Add("size", 5).Text() gives {"name":"x","size":5}.
class JsonObject {
 public:
  JsonObject& Add(std::string_view key, std::string_view text);
  JsonObject& Add(std::string_view key, const char* text) { return Add(key, std::string_view(text)); }
  JsonObject& Add(std::string_view key, const std::string& text) { return Add(key, std::string_view(text)); }
  // A file's name or path: `key` with the text (lossy where it is not UTF-8, see JsonString)
  // and, only where the text is not valid UTF-8, `key`_bytes with its exact bytes in base64,
  // so that two different names never look the same to a script.
  JsonObject& AddName(std::string_view key, std::string_view name);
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
