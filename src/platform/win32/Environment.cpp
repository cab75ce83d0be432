/*
 * Reads environment variables and the computer's name through the wide-character system calls and
 * returns them as narrow text.
 */
#include "platform/Environment.h"

#include "platform/win32/WinText.h"

namespace zelvo {

std::string EnvironmentVariable(const std::string& name) {
  std::wstring buf(32768, L'\0');
  const DWORD n =
      GetEnvironmentVariableW(win::Widen(name).c_str(), buf.data(), static_cast<DWORD>(buf.size()));
  // A missing variable (n is 0) and one longer than the buffer (n is the size it needs) both give
  // an empty string.
  buf.resize(n < buf.size() ? n : 0);
  return win::Narrow(buf);
}

std::string HostName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD n = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &n)) return {};
  return win::Narrow(name, n);
}

}  // namespace zelvo
