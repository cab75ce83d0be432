/*
 * Turns values into one-line JSON text. JsonString quotes and escapes a byte string: valid UTF-8
 * sequences are copied as they are, and each byte that starts no valid sequence becomes U+FFFD.
 * JsonObject gathers "key":value pairs in body_, which starts as "{"; Key puts a comma before
 * every pair after the first, and Text adds the closing brace. AddName keeps the exact bytes of a
 * name that is not valid UTF-8 as a second, base64 value. IsoTime formats a file time for the same
 * objects.
 */
#include "cli/Json.h"

#include <cstdio>

namespace zelvo::cli {

// `s` must not be empty, since s[0] is read first. The lead byte sets the length and the smallest
// code point that length may carry; the continuation bytes then fold in six bits each.
std::size_t Utf8SequenceLength(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t len;
  uint32_t min;
  if (b0 < 0x80) return 1;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < len) return 0;
  // 0x7F >> len keeps the lead byte's payload bits: 0x1F for len 2, 0x0F for 3, 0x07 for 4.
  uint32_t cp = b0 & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong example: C0 80 decodes to 0, which is below min 0x80, so 0 is returned. ED A0 80
  // decodes to 0xD800, a surrogate, so it is rejected too.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool IsValidUtf8(std::string_view text) {
  // Empty text is valid. Any bad sequence ends the check at once.
  while (!text.empty()) {
    const std::size_t len = Utf8SequenceLength(text);
    if (len == 0) return false;
    text.remove_prefix(len);
  }
  return true;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four digits for each started group of three bytes, so 4 bytes reserve 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // n is 1 to 3 bytes. The last group may be short, and its missing bytes are read as zeros.
    const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    // n bytes fill n+1 digits and '=' pads the rest. One byte gives two digits and "==".
    for (std::size_t k = 0; k < 4; ++k) out.push_back(k <= n ? kDigits[group >> (18 - 6 * k) & 0x3F] : '=');
  }
  return out;
}

const char* ShortEscape(char c) {
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      return nullptr;
  }
}

std::string JsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text[0]);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (const char* escape = ShortEscape(static_cast<char>(c))) {
      out += escape;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c >= 0x80) {
      const std::size_t len = Utf8SequenceLength(text);
      // Only one bad byte is skipped, so the next byte is tried as a fresh start. 0xFF followed by
      // 'a' gives U+FFFD and then 'a'.
      if (len == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD
        text.remove_prefix(1);
        continue;
      }
      out.append(text.substr(0, len));
      text.remove_prefix(len);
      continue;
    } else {
      out.push_back(static_cast<char>(c));
    }
    text.remove_prefix(1);
  }
  out.push_back('"');
  return out;
}

void JsonObject::Key(std::string_view key) {
  // A size above 1 means body_ already holds a pair after its "{".
  if (body_.size() > 1) body_.push_back(',');
  body_ += JsonString(key);
  body_.push_back(':');
}

JsonObject& JsonObject::Add(std::string_view key, std::string_view text) {
  Key(key);
  body_ += JsonString(text);
  return *this;
}

JsonObject& JsonObject::AddName(std::string_view key, std::string_view name) {
  Add(key, name);
  // The plain value is always added. The _bytes pair is added only when the name is not valid
  // UTF-8.
  if (!IsValidUtf8(name)) Add(std::string(key) + "_bytes", Base64(name));
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, uint64_t number) {
  Key(key);
  body_ += std::to_string(number);
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, bool value) {
  Key(key);
  body_ += value ? "true" : "false";
  return *this;
}

// `json` is appended unchecked, so the caller must pass valid JSON text.
JsonObject& JsonObject::AddRaw(std::string_view key, std::string_view json) {
  Key(key);
  body_.append(json);
  return *this;
}

std::string IsoTime(fs::FileTime t) {
  const fs::LocalTime lt = fs::ToLocalTime(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", lt.year, lt.month, lt.day, lt.hour,
                lt.minute, lt.second);
  return buf;
}

}  // namespace zelvo::cli
