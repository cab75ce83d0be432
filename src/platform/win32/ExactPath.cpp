/*
 * Turns paths as users write them into exact "\\?\" paths, and splits and shows such paths.
 * FromAbsolute rebuilds an absolute path: it keeps the drive or server and share as written, then
 * resolves "." and ".." in the rest through AppendParts. A relative path first gets its current
 * folder from the system through FullPathOf, with any long-form prefix stripped, and then takes
 * the same route. RootLength, SplitLast and HolderAndName work on the results to find the folder
 * that holds the last part, and ShownPath strips the prefix again for display.
 */
#include "platform/win32/ExactPath.h"

#include <windows.h>

#include "platform/win32/WinText.h"

namespace zelvo::win {
namespace {

bool IsSep(wchar_t c) {
  return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool HasExactPrefix(const std::wstring& w) {
  // Both "\\?\" and "\\.\" count, with either kind of separator in the first, second and fourth
  // places.
  return w.size() >= 4 && IsSep(w[0]) && IsSep(w[1]) && (w[2] == L'?' || w[2] == L'.') && IsSep(w[3]);
}

// The system's full path of `w` ("C:." is the current folder of drive C, "\" the root of the
// current drive). Only used for the part of a path before its names.
std::wstring FullPathOf(const std::wstring& w) {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    // When the buffer is too small the call returns the size it needs, terminator included, so the
    // loop grows the buffer and retries; on success n leaves out the terminator and is smaller
    // than the buffer.
    const DWORD n = GetFullPathNameW(w.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    if (n == 0) return {};
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(n + 1);
  }
}

// Appends the parts of `rest` to `out` (which ends in the separator), resolving "." and "..";
// a ".." never climbs above the root, which ends at `rootLength`.
void AppendParts(std::wstring& out, std::size_t rootLength, const std::wstring& rest) {
  std::size_t i = 0;
  // Using "<=" lets the text after the last separator count as a part too; e.g. "a\..\b" after
  // "\\?\C:\" gives "\\?\C:\a\", then "\\?\C:\", then "\\?\C:\b\", and finally "\\?\C:\b".
  while (i <= rest.size()) {
    std::size_t end = i;
    while (end < rest.size() && !IsSep(rest[end])) ++end;
    const std::wstring part = rest.substr(i, end - i);
    i = end + 1;
    if (part.empty() || part == L".") continue;
    if (part == L"..") {
      if (out.size() > rootLength) {
        out.pop_back();  // the separator after the last part
        // Once the trailing separator is dropped, cutting just after the previous separator
        // removes the last part; the root ends in a separator, so the cut never goes into it.
        out.resize(out.find_last_of(L'\\') + 1);
      }
      continue;
    }
    out += part;
    out += L'\\';
  }
  // A result that is only the root keeps its separator ("\\?\C:\"); any other result loses its
  // trailing one.
  if (out.size() > rootLength) out.pop_back();
}

std::wstring FromAbsolute(const std::wstring& w) {
  std::wstring out;
  std::size_t restStart = 0;
  // Callers pass either two leading separators or a drive letter, a colon and a separator, so a
  // leading separator here means the UNC form.
  if (IsSep(w[0])) {
    // "\\server\share\rest"
    std::size_t serverEnd = 2;
    while (serverEnd < w.size() && !IsSep(w[serverEnd])) ++serverEnd;
    std::size_t shareEnd = serverEnd + 1;
    while (shareEnd < w.size() && !IsSep(w[shareEnd])) ++shareEnd;
    // E.g. "\\srv\sh\x" gives serverEnd 5 and shareEnd 8, so out is "\\?\UNC\srv\sh\" and the rest
    // is "\x".
    out = L"\\\\?\\UNC\\" + w.substr(2, serverEnd - 2);
    if (serverEnd < w.size()) out += L'\\' + w.substr(serverEnd + 1, shareEnd - serverEnd - 1);
    out += L'\\';
    restStart = shareEnd;
  } else {
    // "C:\rest"
    out = L"\\\\?\\" + w.substr(0, 2) + L'\\';
    // The separator at index 2 is always written back as a backslash, so "C:/x" becomes
    // "\\?\C:\x".
    restStart = 3;
  }
  const std::size_t rootLength = out.size();
  AppendParts(out, rootLength, restStart < w.size() ? w.substr(restStart) : std::wstring());
  return out;
}

}  // namespace

std::wstring ExactPath(const std::string& path) {
  std::wstring w = Widen(path);
  // The empty check also keeps the w[0] reads below in range.
  if (w.empty() || HasExactPrefix(w)) return w;
  const bool unc = w.size() >= 2 && IsSep(w[0]) && IsSep(w[1]);
  const bool drive = w.size() >= 2 && IsDriveLetter(w[0]) && w[1] == L':';
  // "C:x", a drive with no separator after it, is relative to that drive's current folder and
  // falls through to the code below.
  if (unc || (drive && w.size() >= 3 && IsSep(w[2]))) return FromAbsolute(w);
  // Relative to a current folder: that folder's full path (as the system gives it) before the
  // names, which stay exactly as written.
  std::wstring base;
  std::wstring rest;
  if (drive) {
    // E.g. with D's current folder at "D:\work", "D:sub" becomes "\\?\D:\work\sub".
    base = FullPathOf(w.substr(0, 2) + L".");
    rest = w.substr(2);
  } else if (IsSep(w[0])) {
    base = FullPathOf(L"\\");
    rest = w.substr(1);
  } else {
    base = FullPathOf(L".");
    rest = w;
  }
  // With no current folder from the system, the path is returned merely widened.
  if (base.empty()) return w;
  // A current folder given in long form.
  if (base.rfind(L"\\\\?\\UNC\\", 0) == 0)
    base = L"\\\\" + base.substr(8);
  else if (HasExactPrefix(base))
    base = base.substr(4);
  // A root such as "C:\" already ends in a separator; any other folder gets one so the names join
  // onto it.
  if (!IsSep(base.back())) base += L'\\';
  return FromAbsolute(base + rest);
}

std::size_t RootLength(const std::wstring& exact) {
  if (exact.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    std::size_t i = 8;
    // Steps past the server and the share, each ending at its separator; "\\?\UNC\srv\sh\x" gives
    // 15, where "x" starts.
    for (int parts = 0; parts < 2 && i <= exact.size(); ++parts) {
      while (i < exact.size() && exact[i] != L'\\') ++i;
      ++i;
    }
    // With no separator after the share, i ends one past the end and is clamped to the length.
    return i > exact.size() ? exact.size() : i;
  }
  // "\\?\C:\" is seven characters long; "\\?\C:" with no separator after it counts as six.
  if (HasExactPrefix(exact) && exact.size() >= 6 && exact[5] == L':') return exact.size() >= 7 ? 7 : 6;
  return 0;
}

bool SplitLast(const std::wstring& exact, std::wstring& holder, std::wstring& name) {
  const std::size_t root = RootLength(exact);
  std::size_t end = exact.size();
  while (end > root && exact[end - 1] == L'\\') --end;
  if (end <= root) return false;
  const std::size_t sep = exact.rfind(L'\\', end - 1);
  if (sep == std::wstring::npos || sep + 1 < root) return false;
  name = exact.substr(sep + 1, end - sep - 1);
  // The holder keeps its separator only when it is the root: "\\?\C:\a" splits into "\\?\C:\" and
  // "a", and "\\?\C:\a\b" into "\\?\C:\a" and "b".
  holder = exact.substr(0, sep + 1 > root ? sep : root);
  return true;
}

bool HolderAndName(const std::string& path, std::wstring& holder, std::wstring& name) {
  if (EndsInDotPart(path) || !SplitLast(ExactPath(path), holder, name)) {
    // An empty path is reported as a path not found; any other refused path is reported as an
    // invalid name.
    SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME);
    return false;
  }
  return true;
}

std::string ShownPath(const std::wstring& exact) {
  if (exact.rfind(L"\\\\?\\UNC\\", 0) == 0) return Narrow(L"\\\\" + exact.substr(8));
  if (HasExactPrefix(exact)) return Narrow(exact.substr(4));
  return Narrow(exact);
}

bool EndsInDotPart(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && (path[end - 1] == '\\' || path[end - 1] == '/')) --end;
  std::size_t start = end;
  while (start > 0 && path[start - 1] != '\\' && path[start - 1] != '/' && path[start - 1] != ':') --start;
  const std::size_t n = end - start;
  return (n == 1 && path[start] == '.') || (n == 2 && path[start] == '.' && path[start + 1] == '.');
}

}  // namespace zelvo::win
