#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace zelvo::test {

struct CliResult {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs zelvo-cli in this process, as a pipe would see it (no progress line).
inline CliResult RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  cli::Io io{out, err, false};
  CliResult r;
  r.code = cli::Run(args, io);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The output's lines, without their line breaks.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace zelvo::test
