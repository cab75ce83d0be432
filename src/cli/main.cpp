#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/StdStream.h"
#include "platform/Console.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h: CommandLineToArgvW.
#include <shellapi.h>
#else
#include <clocale>
#endif

namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args;
#ifdef _WIN32
  // The wide command line, so that names outside the ANSI code page arrive intact.
  (void)argv;
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  for (int i = 1; wide && i < n; ++i) {
    const int len = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(len > 0 ? len - 1 : 0), '\0');
    if (len > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, s.data(), len, nullptr, nullptr);
    args.push_back(std::move(s));
  }
  LocalFree(wide);
  (void)argc;
#else
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
#endif
  return args;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
  std::setlocale(LC_ALL, "");
#endif
  const zelvo::console::Utf8Output utf8;
  const bool outTerminal = zelvo::console::IsTerminal(1);
  const bool errTerminal = zelvo::console::IsTerminal(2);
  // The program's own writers (not std::cout), which know when a write fails and why.
  zelvo::cli::StdStream outBuffer(1, outTerminal);
  zelvo::cli::StdStream errBuffer(2, errTerminal);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  zelvo::cli::Io io{out, err, errTerminal, outTerminal, errTerminal};
  const int code = zelvo::cli::Run(Arguments(argc, argv), io);
  // Everything written reaches the console while it still reads UTF-8.
  out.flush();
  err.flush();
  return code;
}
