#pragma once

// A real temporary folder for a test, removed with everything in it when the test ends, and the
// small helpers that tests use to lay out files in it.
#include <cstdint>
#include <string>

#include "platform/Fs.h"

namespace zelvo::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's path, without a trailing separator.
  const std::string& Path() const { return path_; }
  // The folder's path with a trailing separator, as the lists and walks expect it.
  std::string Slash() const { return path_ + kPathSep; }
  // Path() + separator + relative (relative may use "/" between parts on every platform).
  std::string operator/(const std::string& relative) const;

 private:
  std::string path_;
};

// Converts "/" in a relative path to the platform's separator.
std::string Native(const std::string& relative);

// Writes a file with the given content, creating missing folders above it.
void WriteFile(const std::string& path, const std::string& content);
// Makes a file of `size` bytes that takes (almost) no disk space.
void MakeSparseFile(const std::string& path, uint64_t size);
// Creates a folder and every missing folder above it.
void MakeDirs(const std::string& path);
// Reads a whole (small) file; "" when it cannot be read.
std::string ReadFile(const std::string& path);
// Sets the last-write time (seconds since 1970 UTC).
void SetMTime(const std::string& path, int64_t secondsSince1970);
// Removes a tree, clearing read-only attributes on the way; links are removed, never followed.
void RemoveTree(const std::string& path);

}  // namespace zelvo::test
