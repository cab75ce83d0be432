#pragma once

#include <cstddef>
#include <string>

// Reading the small files that settings and browsers keep (profile lists, the user-dirs file, the
// registry stand-in, the mount table) without ever blocking or having an effect: a FIFO, socket
// or device of that name is never opened for reading, also not through a link; only a regular
// file is read, and only up to a bound.
namespace zelvo::fs {

enum class SettingsRead {
  Read,        // the whole file is in the text
  Missing,     // nothing of that name (or a folder on the way is missing)
  NotRegular,  // a folder, FIFO, socket or device (or a link to one): left unopened
  TooLarge,    // more than the bound: nothing is kept
  Failed,      // the system refused (LastError() tells why)
};

// Reads the regular file at `path` (links followed, the file they name checked) whole into
// `text`, when it holds at most `limit` bytes. `text` is empty unless Read.
SettingsRead ReadSettingsFile(const std::string& path, std::size_t limit, std::string& text);

// The bound for the settings files the program reads.
inline constexpr std::size_t kSettingsFileLimit = 16u << 20;

}  // namespace zelvo::fs
