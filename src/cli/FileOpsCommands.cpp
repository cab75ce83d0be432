#include <csignal>
#include <ostream>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Escape.h"
#include "common/Deletable.h"
#include "common/Progress.h"
#include "common/Text.h"
#include "fileops/FolderDelete.h"
#include "fileops/MoveEntry.h"
#include "fileops/PasteEntry.h"
#include "fileops/PathParts.h"
#include "fileops/StatusTexts.h"
#include "fileops/Trash.h"
#include "platform/Console.h"
#include "platform/Fs.h"

namespace zelvo::cli {
namespace {

// The progress that copy and delete give the core: it asks the core to stop once SIGINT or
// SIGTERM came. The signal handler only sets a flag (console::CatchStopSignals); this polls it.
class SignalStop final : public zelvo::Progress {
 public:
  bool StopRequested() const override { return console::StopSignal() != 0; }
};

std::string SignalName(int signal) {
  return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "signal " + std::to_string(signal);
}

// Ends a copy or delete that a signal stopped: names the paths left undone ("copied" or
// "deleted" says what did not happen to them) and gives the exit code of the signal, 128 + its
// number.
int Stopped(Io& io, const char* undoneVerb, const std::vector<std::string>& undone, int signal) {
  io.out.flush();
  std::string text = "stopped by " + SignalName(signal);
  if (!undone.empty()) {
    text += std::string("; not ") + undoneVerb + ":";
    for (const std::string& path : undone) text += " '" + path + "'";
  }
  Fail(io, text);
  return 128 + signal;
}

// The absolute form of a path typed on the command line: its folder resolved against the
// current directory, its last part kept as typed, so that a link is named, not followed.
// "" when the folder does not exist.
std::string Absolute(const std::string& typed) {
  const std::string path = WithoutTrailingSeparators(typed);
  const std::string name = NamePart(path);
  std::string resolved;
  if (name.empty() || name == "." || name == "..")
    return fs::RealPath(path, resolved) ? resolved : std::string();
  const std::string folder = FolderPart(path);
  if (!fs::RealPath(folder.empty() ? std::string(".") : folder, resolved)) return {};
  return fs::JoinPath(resolved, name);
}

// The sources and the absolute target folder (ending in the separator) of copy and move; the
// target is "" when it names no folder (`verb` then words the failure, already written).
struct IntoFolder {
  std::vector<std::string> sources;
  std::string target;
  std::string typed;  // the folder as typed
};
IntoFolder ReadIntoFolder(const std::vector<std::string>& words, Io& io, const char* verb) {
  const Args args(words, {}, {"--into"});
  const auto into = args.Value("--into");
  if (!into) throw UsageError("--into FOLDER is required");
  IntoFolder r{args.Positional(), Absolute(*into), *into};
  if (r.sources.empty()) throw UsageError("expected at least one SOURCE");
  if (r.target.empty() || !fs::IsDirectory(r.target)) {
    Fail(io, std::string("cannot ") + verb + " into '" + *into + "': not a folder");
    r.target.clear();
  } else if (r.target.back() != kPathSep) {
    r.target.push_back(kPathSep);
  }
  return r;
}

}  // namespace

bool IsFileSystemRoot(const std::string& path) {
  std::string real;
  return fs::RealPath(path, real) && WhyNotDeletable(real) == Undeletable::FileSystemRoot;
}

int RunCopy(const std::vector<std::string>& words, Io& io) {
  const IntoFolder into = ReadIntoFolder(words, io, "paste");
  if (into.target.empty()) return kExitFailed;
  const std::vector<std::string>& sources = into.sources;
  const std::string& target = into.target;

  // SIGINT and SIGTERM stop the copy between two chunks of a file: the partial file goes, the
  // sources not copied are named.
  console::CatchStopSignals();
  SignalStop stop;
  int failures = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (const int signal = console::StopSignal())
      return Stopped(io, "copied", {sources.begin() + static_cast<std::ptrdiff_t>(i), sources.end()}, signal);
    const std::string& source = sources[i];
    const std::string path = Absolute(source);
    if (path.empty() || !fs::Exists(path)) {
      ++failures;
      Fail(io, "cannot copy '" + source + "': no such file or folder");
      continue;
    }
    // As the copy list writes them: a folder entry ends in the separator.
    const std::string entry = fs::IsDirectory(path) ? path + kPathSep : path;
    const PasteEntryResult r = PasteEntry(entry, target, &stop);
    if (!r.ok && !r.stopped) {
      ++failures;
      Fail(io, !r.reason.empty() ? r.reason : "copying '" + source + "' into '" + into.typed + "' failed");
    }
    if (!r.status.empty()) {
      io.out << ShownOut(io, r.status) << '\n';
    } else if (r.ok) {
      io.out << ShownOut(io, "粘贴文件夹: \"" + entry + "\" -> \"" + r.target + "\" 成功!") << '\n';
    } else {
      io.out << ShownOut(io, "粘贴文件夹: \"" + entry + "\" 失败!") << '\n';
    }
    if (const int signal = console::StopSignal(); signal && (!r.ok || i + 1 < sources.size())) {
      // A stopped file leaves nothing behind; a stopped folder keeps what was copied into it.
      if (r.stopped && !r.target.empty())
        Fail(io, r.reason + "; '" + r.target + "' holds what was copied until then");
      return Stopped(io, "copied",
                     {sources.begin() + static_cast<std::ptrdiff_t>(r.ok ? i + 1 : i), sources.end()},
                     signal);
    }
  }
  return failures ? kExitFailed : kExitDone;
}

int RunMove(const std::vector<std::string>& words, Io& io) {
  const IntoFolder into = ReadIntoFolder(words, io, "move");
  if (into.target.empty()) return kExitFailed;
  const std::vector<std::string>& sources = into.sources;
  const std::string& target = into.target;

  // SIGINT and SIGTERM stop a move between file systems while it copies: the source stays whole.
  console::CatchStopSignals();
  SignalStop stop;
  int failures = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (const int signal = console::StopSignal())
      return Stopped(io, "moved", {sources.begin() + static_cast<std::ptrdiff_t>(i), sources.end()}, signal);
    const std::string& source = sources[i];
    const std::string path = Absolute(source);
    fs::EntryInfo info;
    if (path.empty() || !fs::Stat(path, info, false)) {
      ++failures;
      io.err << "zelvo-cli: cannot move '" << source << "': no such file or folder\n";
      continue;
    }
    // A folder entry ends in the separator; a link, even to a folder, is moved as the link.
    const std::string entry = info.IsDirectory() && !info.IsLink() ? path + kPathSep : path;
    const MoveResult r = MoveEntry(entry, target, &stop);
    if (r.outcome == MoveOutcome::Moved) {
      io.out << "moved '" << path << "' -> '" << r.target << "'\n";
      continue;
    }
    if (r.outcome == MoveOutcome::Stopped) {
      if (r.copyLeft) Fail(io, r.reason + "; '" + r.target + "' holds what was copied until then");
      return Stopped(io, "moved", {sources.begin() + static_cast<std::ptrdiff_t>(i), sources.end()},
                     console::StopSignal() ? console::StopSignal() : SIGINT);
    }
    ++failures;
    Fail(io, !r.reason.empty() ? r.reason : "moving '" + source + "' into '" + into.typed + "' failed");
  }
  return failures ? kExitFailed : kExitDone;
}

int RunDelete(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {}, {});
  const std::vector<std::string>& paths = args.Positional();
  if (paths.empty()) throw UsageError("expected at least one PATH");
  // SIGINT and SIGTERM stop the delete between two entries; the paths not deleted are named.
  console::CatchStopSignals();
  SignalStop stop;
  int failures = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (const int signal = console::StopSignal())
      return Stopped(io, "deleted", {paths.begin() + static_cast<std::ptrdiff_t>(i), paths.end()}, signal);
    const std::string& typed = paths[i];
    // Refused by its spelling ("." or ".." last) or for what it is (a root, the home folder or a
    // folder above it) before anything is touched; the other paths still go.
    if (const Undeletable why = WhyNotDeletable(typed); why != Undeletable::None) {
      ++failures;
      Fail(io, "cannot delete '" + typed + "': " + UndeletableText(why));
      continue;
    }
    const std::string path = Absolute(typed);
    const uint32_t attributes = path.empty() ? fs::kInvalidAttributes : fs::GetAttributes(path);
    if (attributes == fs::kInvalidAttributes) {
      ++failures;
      Fail(io, "cannot delete '" + typed + "': no such file or folder");
      continue;
    }
    // A link to a folder carries the directory attribute: the folder walk removes only the link.
    const bool folder = (attributes & fs::kAttrDirectory) != 0;
    const DeleteResult r = folder ? DeleteFolderTree(path, &stop) : DeleteListedFile(path, &stop);
    // Every entry that stayed, each with its reason.
    for (const Failure& failure : r.failures) Fail(io, failure.Text());
    if (!r.gone && !r.stopped) {
      ++failures;
      if (r.failures.empty()) Fail(io, "deleting '" + typed + "' failed");
    }
    if (r.Partly())
      Fail(io, "'" + path + "' partly deleted: " + std::to_string(r.removed) +
                   " entries removed, the rest stays");
    io.out << ShownOut(io, !folder      ? DeleteFileStatus(path, r.gone)
                           : r.Partly() ? DeletePartlyStatus(path, r.removed)
                                        : DeleteFolderStatus(path, r.gone))
           << '\n';
    if (const int signal = console::StopSignal(); signal && (!r.gone || i + 1 < paths.size()))
      return Stopped(io, "deleted",
                     {paths.begin() + static_cast<std::ptrdiff_t>(r.gone ? i + 1 : i), paths.end()}, signal);
  }
  return failures ? kExitFailed : kExitDone;
}

int RunTrash(const std::vector<std::string>& words, Io& io) {
  const Args args(words, {}, {});
  const std::vector<std::string>& paths = args.Positional();
  if (paths.empty()) throw UsageError("expected at least one PATH");
  // SIGINT and SIGTERM stop between two entries (each entry moves in one step); the paths not
  // trashed are named.
  console::CatchStopSignals();
  int failures = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (const int signal = console::StopSignal())
      return Stopped(io, "trashed", {paths.begin() + static_cast<std::ptrdiff_t>(i), paths.end()}, signal);
    const std::string& typed = paths[i];
    if (const Undeletable why = WhyNotDeletable(typed); why != Undeletable::None) {
      ++failures;
      Fail(io, "cannot trash '" + typed + "': " + UndeletableText(why));
      continue;
    }
    const std::string path = Absolute(typed);
    if (path.empty() || fs::GetAttributes(path) == fs::kInvalidAttributes) {
      ++failures;
      io.err << "zelvo-cli: cannot trash '" << typed << "': no such file or folder\n";
      continue;
    }
    const TrashResult r = TrashEntry(path);
    if (!r.trashed) {
      ++failures;
      // Never a permanent delete instead: the user decides that.
      Fail(io, r.noTrash ? r.reason + "; left as it is ('zelvo-cli delete' deletes it for good)" : r.reason);
    }
    io.out << TrashStatus(path, r.trashed) << '\n';
  }
  return failures ? kExitFailed : kExitDone;
}

}  // namespace zelvo::cli
