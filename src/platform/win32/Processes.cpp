#include "platform/Processes.h"

// windows.h comes before the headers that build on it.
#include <windows.h>
//
#include <tlhelp32.h>

#include "platform/win32/WinText.h"

namespace zelvo {
namespace {

// The full path of a process's program file, or "" when the process cannot be asked.
std::string FullImageName(DWORD pid) {
  win::UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process.Valid()) return {};
  std::wstring buf(32768, L'\0');
  DWORD n = static_cast<DWORD>(buf.size());
  if (!QueryFullProcessImageNameW(process.Get(), 0, buf.data(), &n)) return {};
  return win::Narrow(buf.data(), n);
}

}  // namespace

std::vector<ProcessInfo> UserProcesses() {
  std::vector<ProcessInfo> found;
  win::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.Valid()) return found;
  DWORD mySession = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &mySession);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    DWORD session = 0;
    if (ProcessIdToSessionId(entry.th32ProcessID, &session) && session != mySession) continue;
    std::string exe = FullImageName(entry.th32ProcessID);
    if (exe.empty()) exe = win::Narrow(entry.szExeFile);
    found.push_back({entry.th32ProcessID, std::move(exe)});
  }
  return found;
}

bool ProcessAlive(uint64_t pid) {
  if (pid == 0 || pid > 0xFFFFFFFFull) return false;
  win::UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid)));
  if (!process.Valid()) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  return GetExitCodeProcess(process.Get(), &code) && code == STILL_ACTIVE;
}

bool FileHeldOpen(const std::string& path) {
  // Asking for delete access (and deleting nothing) fails with a sharing violation while a
  // browser holds its lock file without sharing deletion.
  HANDLE h =
      CreateFileW(win::Widen(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(h);
  return false;
}

}  // namespace zelvo
