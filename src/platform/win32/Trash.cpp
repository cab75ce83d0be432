// The Recycle Bin, through the shell's own file operation with undo. The shell acts on paths:
// the entry is checked just before (it exists, the drive has a bin, the path is one the shell
// takes) and just after (it left its place).
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>

#include <string>

#include "platform/Fs.h"
#include "platform/Trash.h"
#include "platform/win32/WinText.h"

namespace zelvo::fs {
namespace {

constexpr char kRecycleBin[] = "Recycle Bin";

TrashReport Outcome(TrashOutcome outcome, int error, std::string detail) {
  TrashReport r;
  r.outcome = outcome;
  r.error = error;
  r.detail = std::move(detail);
  return r;
}

// "C:\" for "C:\x\y"; "\\server\share\" for a UNC path; "" otherwise.
std::wstring RootOf(const std::wstring& path) {
  if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) return path.substr(0, 3);
  if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\') {
    const std::size_t server = path.find(L'\\', 2);
    if (server == std::wstring::npos) return {};
    const std::size_t share = path.find(L'\\', server + 1);
    return share == std::wstring::npos ? path + L'\\' : path.substr(0, share + 1);
  }
  return {};
}

}  // namespace

TrashReport MoveToTrash(const std::string& path) {
  std::wstring wide = win::Widen(path);
  while (wide.size() > 3 && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
  if (wide.rfind(L"\\\\?\\", 0) == 0)
    return Outcome(TrashOutcome::NoTrash, 0, "the Recycle Bin takes no \\\\?\\ paths");
  // The shell's file operation takes no longer path; rather than let it cut one short, say so.
  if (wide.size() >= MAX_PATH)
    return Outcome(TrashOutcome::NoTrash, 0, "the path is too long for the Recycle Bin");
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return Outcome(TrashOutcome::NotFound, static_cast<int>(error), ErrorText(static_cast<int>(error)));
    return Outcome(TrashOutcome::Failed, static_cast<int>(error), ErrorText(static_cast<int>(error)));
  }
  // Only fixed drives keep a Recycle Bin. Elsewhere the shell would delete the entry for good
  // (after a question of its own, or silently with the flags below): refused here instead.
  const std::wstring root = RootOf(wide);
  if (root.empty() || GetDriveTypeW(root.c_str()) != DRIVE_FIXED)
    return Outcome(TrashOutcome::NoTrash, 0, "the drive has no Recycle Bin");

  std::wstring from = wide;
  from.push_back(L'\0');  // the list of paths ends with an empty one
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  // FOF_WANTNUKEWARNING: should the bin still refuse the entry (too large for it, say), the
  // shell asks before deleting it for good, as Explorer does, instead of doing so silently.
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_WANTNUKEWARNING;
  const int code = SHFileOperationW(&op);
  if (op.fAnyOperationsAborted)
    return Outcome(TrashOutcome::Failed, code, "the move to the Recycle Bin was cancelled");
  if (code != 0)
    return Outcome(TrashOutcome::Failed, code,
                   "the shell refused to move it to the Recycle Bin (code " + std::to_string(code) + ")");
  if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES)
    return Outcome(TrashOutcome::Failed, 0, "it is still in its place after the move to the Recycle Bin");
  TrashReport r;
  r.outcome = TrashOutcome::Trashed;
  r.trashFolder = kRecycleBin;
  const std::size_t slash = wide.find_last_of(L"\\/");
  r.trashedName = win::Narrow(slash == std::wstring::npos ? wide : wide.substr(slash + 1));
  return r;
}

}  // namespace zelvo::fs
