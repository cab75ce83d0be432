#pragma once

#include <string>
#include <vector>

#include "cli/Cli.h"

namespace zelvo::cli {

// One sub-command: its name, its usage line, a sentence of help, and the function that runs it.
struct Command {
  const char* name;
  const char* usage;
  const char* help;
  int (*run)(const std::vector<std::string>& words, Io& io);
};

const std::vector<Command>& AllCommands();

int RunScan(const std::vector<std::string>& words, Io& io);
int RunLarge(const std::vector<std::string>& words, Io& io);
int RunTypes(const std::vector<std::string>& words, Io& io);
int RunRepair(const std::vector<std::string>& words, Io& io);
int RunCaches(const std::vector<std::string>& words, Io& io);
int RunEmptyCache(const std::vector<std::string>& words, Io& io);
int RunCopy(const std::vector<std::string>& words, Io& io);
int RunMove(const std::vector<std::string>& words, Io& io);
int RunDelete(const std::vector<std::string>& words, Io& io);
int RunTrash(const std::vector<std::string>& words, Io& io);

// Writes "zelvo-cli: <message>" on standard error and returns kExitFailed.
int Fail(Io& io, const std::string& message);

// Writes "zelvo-cli: cannot read folder '<folder>': <reason of error>" on standard error (the
// folder without its trailing separator) and returns kExitFailed.
int FolderFailure(Io& io, const std::string& folder, int error);

// True when `path` names the root of a file system ("/", "C:\", a share's root, a mount point),
// however it is spelled: delete refuses it (see WhyNotDeletable).
bool IsFileSystemRoot(const std::string& path);

// The folder argument of a listing command: exactly one word naming an existing folder, given
// back with its trailing separator. Throws UsageError or reports a failure through `failed`.
std::string FolderArgument(const std::vector<std::string>& positional, Io& io, bool& failed);

}  // namespace zelvo::cli
