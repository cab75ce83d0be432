#pragma once

#include <streambuf>
#include <string>

// Standard output and standard error of zelvo-cli: written by the program itself so that a write
// that fails (a full disk, /dev/full, a closed console) is known, with its reason, and so that a
// terminal never receives a raw control character.
namespace zelvo::cli {

class StdStream final : public std::streambuf {
 public:
  // `stream` is 1 (standard output) or 2 (standard error). With `escape` (a terminal), every
  // control character but the line breaks is written escaped (EscapeControls).
  StdStream(int stream, bool escape);
  ~StdStream() override;
  StdStream(const StdStream&) = delete;
  StdStream& operator=(const StdStream&) = delete;

  // The system's error code of the first write that failed, 0 while all went out.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  void Append(const char* s, std::size_t n);
  bool Flush();

  int stream_;
  bool escape_;
  std::string pending_;
  int error_ = 0;
};

}  // namespace zelvo::cli
