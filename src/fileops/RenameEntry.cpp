/*
 * Checks typed names and renames or creates entries relative to a folder held open. RenameEntry
 * expects a SeenEntry taken earlier by SeeEntry: it reopens the folder by path, compares its
 * identity, and renames only through RenameHeldEntry with the seen entry's identity, so a replaced
 * folder or entry yields Changed rather than a rename. MakeNewFolder walks NewFolderName's series
 * and treats only "exists" errors as a reason to try the next number.
 */
#include "fileops/RenameEntry.h"

#include "common/Text.h"
#include "platform/HeldEntries.h"

namespace zelvo {
namespace {

// How many names of the new-folder series are tried before giving up.
constexpr unsigned kNewFolderAttempts = 10000;

}  // namespace

NameProblem CheckEntryName(const std::string& name) {
  // Only the blanks-only test uses the trimmed name; every later check looks at the name as typed.
  if (TrimBlanks(name).empty()) return NameProblem::Empty;
  if (name == "." || name == "..") return NameProblem::DotName;
  // "/" is refused on every platform, besides the platform's own separator.
  if (name.find('/') != std::string::npos || name.find(kPathSep) != std::string::npos)
    return NameProblem::Separator;
#ifdef _WIN32
  if (name.find_first_of(":*?\"<>|") != std::string::npos) return NameProblem::Forbidden;
#endif
  // A NUL inside the string is refused on every platform.
  if (name.find('\0') != std::string::npos) return NameProblem::Forbidden;
  return NameProblem::None;
}

bool SeeEntry(const std::string& folder, const std::string& name, SeenEntry& out) {
  fs::HeldDir dir;
  if (!dir.Open(folder)) return false;
  fs::EntryType type;
  // out.folder is set only after the entry is found, so a failure leaves it unchanged.
  if (!dir.EntryId(name, out.entry, type)) return false;
  out.folder = dir.Id();
  return true;
}

EntryChangeResult RenameEntry(const std::string& folder, const SeenEntry& seen, const std::string& name,
                              const std::string& newName) {
  EntryChangeResult r;
  r.name = name;
  r.problem = CheckEntryName(newName);
  if (r.problem != NameProblem::None) {
    r.outcome = EntryChange::BadName;
    return r;
  }
  fs::HeldDir dir;
  // Reopening by path alone could reach a different folder now standing there; the identity
  // comparison turns that into Changed.
  if (!dir.Open(folder) || !(dir.Id() == seen.folder)) {
    r.outcome = EntryChange::Changed;
    return r;
  }
  // An unchanged name touches nothing: Done only while the entry is still the one seen.
  if (newName == name) {
    fs::FileId id;
    fs::EntryType type;
    r.outcome = dir.EntryId(name, id, type) && id == seen.entry ? EntryChange::Done : EntryChange::Changed;
    return r;
  }
  switch (fs::RenameHeldEntry(dir, name, seen.entry, dir, newName)) {
    case fs::HeldRename::Done:
      r.outcome = EntryChange::Done;
      r.name = newName;
      return r;
    case fs::HeldRename::NameTaken:
      r.outcome = EntryChange::NameTaken;
      return r;
    case fs::HeldRename::NotTheSame:
      r.outcome = EntryChange::Changed;
      return r;
    // These three cases share the Failed outcome, with the error code read from LastError.
    case fs::HeldRename::OtherVolume:
    case fs::HeldRename::IntoItself:
    case fs::HeldRename::Failed:
      break;
  }
  r.error = fs::LastError();
  r.outcome = EntryChange::Failed;
  return r;
}

std::string NewFolderName(unsigned number) {
  std::string name = "新建文件夹";
  if (number > 1) name += " (" + std::to_string(number) + ")";
  return name;
}

EntryChangeResult MakeNewFolder(const std::string& folder) {
  EntryChangeResult r;
  fs::HeldDir dir;
  if (!dir.Open(folder)) {
    r.error = dir.ErrorCode();
    r.outcome = EntryChange::Failed;
    return r;
  }
  // Tries numbers 1 to 10000; with 新建文件夹 and 新建文件夹 (2) present, number 3 succeeds.
  for (unsigned number = 1; number <= kNewFolderAttempts; ++number) {
    const std::string name = NewFolderName(number);
    if (dir.MakeFolder(name)) {
      r.outcome = EntryChange::Done;
      r.name = name;
      return r;
    }
    // Any error other than "already exists" ends the search at once as Failed.
    if (dir.ErrorCode() != fs::kErrorExists
#ifdef _WIN32
        && dir.ErrorCode() != ERROR_ALREADY_EXISTS
#endif
    ) {
      r.error = dir.ErrorCode();
      r.outcome = EntryChange::Failed;
      return r;
    }
  }
  // All 10000 names were taken.
  r.outcome = EntryChange::NameTaken;
  return r;
}

}  // namespace zelvo
