#pragma once

// Entries that resist the file operations, for the failure tests: a file that cannot be
// deleted, and a small file system that fills up. Each says why when the machine cannot make it
// (the caller then skips with that message).
#include <string>

namespace zelvo::test {

// A file that cannot be deleted while this object lives. POSIX: marked immutable (needs root and
// a file system that has the flag). Windows: held open without delete sharing.
class UndeletableFile {
 public:
  explicit UndeletableFile(const std::string& path);
  ~UndeletableFile();
  UndeletableFile(const UndeletableFile&) = delete;
  UndeletableFile& operator=(const UndeletableFile&) = delete;

  // "" when the file is undeletable now, otherwise why it could not be made so.
  const std::string& Refusal() const { return refusal_; }

 private:
  std::string path_;
  std::string refusal_;
#ifdef _WIN32
  void* handle_ = nullptr;
#endif
};

// A file system of `kilobytes` KiB mounted on the (new) folder `path` while this object lives.
// POSIX as root only: a tmpfs mount.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& path, unsigned kilobytes);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  const std::string& Refusal() const { return refusal_; }

 private:
  std::string path_;
  std::string refusal_;
  bool mounted_ = false;
};

// The folder `source` shown once more at the (new) folder `onto` while this object lives.
// POSIX as root only: a bind mount.
class BindMount {
 public:
  BindMount(const std::string& source, const std::string& onto);
  ~BindMount();
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;

  const std::string& Refusal() const { return refusal_; }

 private:
  std::string onto_;
  std::string refusal_;
  bool mounted_ = false;
};

}  // namespace zelvo::test
