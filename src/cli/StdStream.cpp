#include "cli/StdStream.h"

#include "cli/Escape.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

namespace zelvo::cli {
namespace {

// Bytes gathered before they are written: few system calls for long listings.
constexpr std::size_t kFlushAt = 64 * 1024;

// Writes all `n` bytes to the stream; the system's error code, or 0.
int WriteAll(int stream, const char* data, std::size_t n) {
#ifdef _WIN32
  const HANDLE h = GetStdHandle(stream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return ERROR_INVALID_HANDLE;
  while (n > 0) {
    DWORD written = 0;
    const DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    if (!WriteFile(h, data, chunk, &written, nullptr)) return static_cast<int>(GetLastError());
    if (written == 0) return ERROR_WRITE_FAULT;
    data += written;
    n -= written;
  }
#else
  while (n > 0) {
    const ssize_t w = write(stream, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return errno;
    if (w == 0) return EIO;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
#endif
  return 0;
}

}  // namespace

StdStream::StdStream(int stream, bool escape) : stream_(stream), escape_(escape) {}

StdStream::~StdStream() {
  Flush();
}

void StdStream::Append(const char* s, std::size_t n) {
  if (escape_)
    pending_ += EscapeControls(std::string_view(s, n), /*keepLineBreaks=*/true);
  else
    pending_.append(s, n);
  if (pending_.size() >= kFlushAt) Flush();
}

bool StdStream::Flush() {
  if (pending_.empty()) return error_ == 0;
  // After a failure the rest is dropped: the first reason is the one reported.
  if (error_ == 0) error_ = WriteAll(stream_, pending_.data(), pending_.size());
  pending_.clear();
  return error_ == 0;
}

StdStream::int_type StdStream::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  Append(&ch, 1);
  return error_ == 0 ? c : traits_type::eof();
}

std::streamsize StdStream::xsputn(const char* s, std::streamsize n) {
  Append(s, static_cast<std::size_t>(n));
  return error_ == 0 ? n : 0;
}

int StdStream::sync() {
  return Flush() ? 0 : -1;
}

}  // namespace zelvo::cli
