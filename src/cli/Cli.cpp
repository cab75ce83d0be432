#include "cli/Cli.h"

#include <algorithm>
#include <exception>
#include <ostream>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Escape.h"
#include "cli/LogSession.h"
#include "cli/StdStream.h"
#include "platform/Fs.h"

namespace zelvo::cli {
namespace {

void ProgramUsage(std::ostream& os) {
  os << "Usage: zelvo-cli COMMAND [ARGUMENTS]\n"
        "Looks after the files on this computer, as the Zelvo window does.\n\n"
        "Commands:\n";
  for (const Command& c : AllCommands()) os << "  " << c.usage << "\n      " << c.help << "\n";
  os << "\nRun 'zelvo-cli COMMAND --help' for one command.\n"
        "After '--' every word is a path; path words are taken exactly, blanks included.\n"
        "With --json, a name or path that is not valid UTF-8 comes with U+FFFD in it and, beside it,\n"
        "name_bytes / path_bytes / target_bytes: its exact bytes in base64.\n"
        "On a terminal, control characters in names are shown escaped (\\n, \\t, \\x1b, ...);\n"
        "into a file or pipe the bytes go out exactly. Output that cannot be written is a failure.\n"
        "Exit codes: 0 done, 1 the job failed, 2 wrong usage, 130 stopped by Ctrl+C (SIGINT),\n"
        "143 stopped by SIGTERM.\n";
}

void CommandUsage(std::ostream& os, const Command& c) {
  os << "Usage: zelvo-cli " << c.usage << "\n" << c.help << "\n";
}

}  // namespace

int Fail(Io& io, const std::string& message) {
  io.err << "zelvo-cli: " << ShownErr(io, message) << "\n";
  return kExitFailed;
}

int FolderFailure(Io& io, const std::string& folder, int error) {
  std::string shown = folder;
  if (shown.size() > 1 && shown.back() == kPathSep) shown.pop_back();
  return Fail(io, "cannot read folder '" + shown + "': " + fs::ErrorText(error));
}

std::string FolderArgument(const std::vector<std::string>& positional, Io& io, bool& failed) {
  failed = false;
  if (positional.size() != 1) throw UsageError("expected one FOLDER");
  std::string folder = positional[0];
  if (folder.empty()) throw UsageError("the FOLDER is empty");
  if (!fs::IsDirectory(folder)) {
    const int code = fs::LastError();
    Fail(io, "cannot read folder '" + folder +
                 "': " + (fs::Exists(folder) ? std::string("not a folder") : fs::ErrorText(code)));
    failed = true;
    return {};
  }
  // A folder that cannot be listed (access denied) would otherwise look like an empty one, and
  // the command would report success with nothing done.
  if (const fs::DirReader reader(folder); !reader.IsOpen()) {
    FolderFailure(io, folder, reader.ErrorCode());
    failed = true;
    return {};
  }
  if (folder.back() != kPathSep) folder.push_back(kPathSep);
  return folder;
}

namespace {

// The exit code once everything written to standard output has gone out: a write that failed
// (a full disk, /dev/full, a closed pipe's reader gone on Windows) makes a finished command fail,
// as coreutils do.
int AfterOutput(Io& io, int code) {
  io.out.flush();
  const auto* stream = dynamic_cast<const StdStream*>(io.out.rdbuf());
  const int error = stream ? stream->Error() : 0;
  if (io.out.good() && error == 0) return code;
  Fail(io, "cannot write the output" + (error ? ": " + fs::ErrorText(error) : std::string()));
  return code == kExitDone ? kExitFailed : code;
}

int RunCommand(const std::vector<std::string>& args, Io& io) {
  if (args.empty()) {
    ProgramUsage(io.err);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    ProgramUsage(io.out);
    return kExitDone;
  }
  const auto& commands = AllCommands();
  const auto it =
      std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return args[0] == c.name; });
  if (it == commands.end()) {
    io.err << "zelvo-cli: unknown command '" << ShownErr(io, args[0]) << "'\n";
    ProgramUsage(io.err);
    return kExitUsage;
  }
  const std::vector<std::string> words(args.begin() + 1, args.end());
  // "--help" asks for help only among the options: after "--" every word is a path, so that
  // "delete -- --help" deletes the file of that name, as rm does.
  const auto optionsEnd = std::find(words.begin(), words.end(), "--");
  if (std::find(words.begin(), optionsEnd, "--help") != optionsEnd) {
    CommandUsage(io.out, *it);
    return kExitDone;
  }
  try {
    return it->run(words, io);
  } catch (const UsageError& e) {
    io.err << "zelvo-cli " << it->name << ": " << ShownErr(io, e.what()) << "\n";
    CommandUsage(io.err, *it);
    return kExitUsage;
  } catch (const std::exception& e) {
    return Fail(io, e.what());
  }
}

}  // namespace

int Run(const std::vector<std::string>& args, Io& io) {
  const LogSession log(io.err);
  return AfterOutput(io, RunCommand(args, io));
}

}  // namespace zelvo::cli
