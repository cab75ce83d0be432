/*
 * Creates, reads and lists files through the wide Win32 API using "\\?\" paths, so trailing dots
 * and blanks stay part of a name and long paths work. Snapshot lets Walk collect one line per
 * entry and then sorts the lines. Write throws on failure, while Read returns "<missing>" instead.
 */
#include "ExactFiles.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "platform/win32/WinText.h"

namespace zelvo::test::exact {
namespace {

using win::Narrow;

// The "\\?\" prefix turns off Win32 path normalisation and the length limit, so path must be
// absolute and use backslashes.
std::wstring Long(const std::string& path) {
  return L"\\\\?\\" + win::Widen(path);
}

void Walk(const std::string& folder, const std::string& relative, std::vector<std::string>& out) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((Long(folder) + L"\\*").c_str(), &data);
  // A folder that cannot be opened adds nothing, so a missing root gives an empty snapshot.
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring n = data.cFileName;
    if (n == L"." || n == L"..") continue;
    const std::string name = Narrow(n);
    const std::string path = folder + "\\" + name;
    const std::string shown = relative.empty() ? name : relative + "/" + name;
    // The reparse-point test comes before the folder test, so a link to a folder, which carries
    // both attributes, is listed with "l" and is not entered.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      out.push_back("l " + shown);
    } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // For example, folder "d." gives "d d./", and its file a.txt then gives "f d./a.txt = d. a".
      out.push_back("d " + shown + "/");
      Walk(path, shown, out);
    } else {
      out.push_back("f " + shown + " = " + Read(path));
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

}  // namespace

void MakeDir(const std::string& path) {
  if (!CreateDirectoryW(Long(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    throw std::runtime_error("cannot create folder " + path);
}

void Write(const std::string& path, const std::string& content) {
  // CREATE_ALWAYS creates a new file or truncates an existing one; a share mode of 0 keeps others
  // out while the file is written.
  HANDLE h = CreateFileW(Long(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  DWORD put = 0;
  const BOOL ok = WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &put, nullptr);
  CloseHandle(h);
  // A short write counts as a failure.
  if (!ok || put != content.size()) throw std::runtime_error("cannot write " + path);
}

std::string Read(const std::string& path) {
  HANDLE h =
      CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string content;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) content.append(buf, got);
  CloseHandle(h);
  return content;
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(Long(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> Snapshot(const std::string& root) {
  std::vector<std::string> out;
  Walk(root, "", out);
  // Sorting makes the result independent of enumeration order, and the "d ", "f ", "l " prefixes
  // group the lines by kind.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace zelvo::test::exact
