/*
 * Creates a uniquely named folder under the system temp directory for one test and deletes it,
 * with everything inside, when the TempDir is destroyed. The free helpers create, read, time-stamp
 * and remove files by UTF-8 string paths. They convert those strings with U8 and FromU8 so that
 * non-ASCII names keep their characters on every platform.
 */
#include "support/TempDir.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelvo::test {
namespace {

// Reads the bytes of s as UTF-8 to build the path, so on Windows a non-ASCII name is not converted
// through the narrow code page.
std::filesystem::path U8(const std::string& s) {
  return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

// This is the inverse of U8, giving back the path's UTF-8 bytes as a std::string.
std::string FromU8(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace

TempDir::TempDir() {
  // The counter is shared by every TempDir in the process, so two folders made there get different
  // names even when rd() repeats a value.
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "zelvo-test-" << rd() << '-' << counter++;
    const auto candidate = base / name.str();
    std::error_code ec;
    // create_directory returns false for a name that already exists, so a collision just moves on
    // to the next attempt; the constructor throws after 100 failed attempts.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = FromU8(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  // RemoveTree returns quietly when the folder is already gone.
  RemoveTree(path_);
}

std::string TempDir::operator/(const std::string& relative) const {
  // For example, path_ "/tmp/zelvo-test-7-0" and relative "a/b.txt" give
  // "/tmp/zelvo-test-7-0/a/b.txt".
  return path_ + kPathSep + Native(relative);
}

std::string Native(const std::string& relative) {
  std::string out = relative;
  for (char& c : out)
    if (c == '/') c = kPathSep;
  return out;
}

void MakeDirs(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(U8(path), ec);
  // Errors from create_directories are ignored, and only the result is checked. An existing folder
  // passes, but a file already standing at that path throws.
  if (!std::filesystem::is_directory(U8(path))) throw std::runtime_error("cannot create folder " + path);
}

void WriteFile(const std::string& path, const std::string& content) {
  const auto p = U8(path);
  // Parent folders are created first, and trunc replaces any earlier content.
  if (p.has_parent_path()) MakeDirs(FromU8(p.parent_path()));
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // The stream is checked once after the write, so a failed open and a failed write both throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void MakeSparseFile(const std::string& path, uint64_t size) {
  WriteFile(path, "");
  std::filesystem::resize_file(U8(path), size);
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened inserts nothing, so the result is "".
  std::ifstream in(U8(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void SetMTime(const std::string& path, int64_t secondsSince1970) {
#ifdef _WIN32
  HANDLE h = CreateFileW(U8(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  // FILETIME counts 100-nanosecond ticks from 1601, so the seconds are moved to that origin and
  // then multiplied by 10^7.
  const int64_t ticks = (secondsSince1970 + 11644473600LL) * 10000000LL;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
  // Only the last-write time is set; the creation and access times are passed as null and stay as
  // they are.
  const BOOL ok = SetFileTime(h, nullptr, nullptr, &ft);
  CloseHandle(h);
  if (!ok) throw std::runtime_error("cannot set the time of " + path);
#else
  struct timespec times[2];
  times[0].tv_sec = secondsSince1970;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  // Both the access and modification times get the same value, and AT_SYMLINK_NOFOLLOW changes a
  // link's own times instead of its target's.
  if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    throw std::runtime_error("cannot set the time of " + path);
#endif
}

void RemoveTree(const std::string& path) {
  const uint32_t attrs = fs::GetAttributes(path);
  if (attrs == fs::kInvalidAttributes) return;
  // A link or a plain file is deleted as itself after its attributes are cleared, so a read-only
  // flag cannot block the delete and the link's target is never entered.
  if ((attrs & fs::kAttrReparsePoint) || !(attrs & fs::kAttrDirectory)) {
    fs::SetAttributes(path, 0);
    fs::DeleteFile(path);
    return;
  }
  fs::SetAttributes(path, fs::kAttrDirectory);
  {
    // The reader lives in its own block so its handle is closed before the folder is removed.
    fs::DirReader reader(path);
    while (reader.Next()) RemoveTree(fs::JoinPath(path, reader.Name()));
  }
  fs::RemoveDirectory(path);
}

}  // namespace zelvo::test
