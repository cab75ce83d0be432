// zelvo-cli.exe in a console window: it writes UTF-8 while it runs, and the console's output code
// page it found is back when it ends, whether it ended well, with an error or with wrong usage, for
// the console outlives it (the prompt and its other programs read that code page). Windows only
// (under Wine): this test owns a console and runs the real program in it. (Wine's consoles take no
// GenerateConsoleCtrlEvent, so the Ctrl+C and Ctrl+Break path is not tried here.)
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/TempDir.h"

namespace zelvo::test {
namespace {

// The program as Windows names it (the build passes the host's path; Wine's Z: drive is the root).
std::wstring CliPath() {
  std::wstring path;
  for (const char c : std::string(ZELVO_CLI_PATH)) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path.rfind(L"\\", 0) == 0 ? L"Z:" + path : path;
}

std::wstring Wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());  // the test's own ASCII paths
}

// Runs zelvo-cli with `args` in this process's console and returns its exit code.
DWORD RunInConsole(const std::wstring& args) {
  std::wstring line = L"\"" + CliPath() + L"\" " + args;
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION child{};
  EXPECT_TRUE(
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &child))
      << GetLastError();
  EXPECT_EQ(WaitForSingleObject(child.hProcess, 120000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return code;
}

class ConsoleCodePage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a console of its own (Wine run from a pipe gives a stand-in without code page), a new one.
    if (GetConsoleOutputCP() == 0) {
      FreeConsole();
      ASSERT_TRUE(AllocConsole()) << GetLastError();
    }
    before_ = GetConsoleOutputCP();
  }
  void TearDown() override { SetConsoleOutputCP(before_); }
  UINT before_ = 0;
};

TEST_F(ConsoleCodePage, PutBackWhenTheProgramEnds) {
  TempDir tmp;
  WriteFile(tmp / "a.txt", "x");
  const std::wstring folder = Wide(tmp.Path());
  const std::wstring missing = Wide(tmp / "missing");
  const struct {
    const char* what;
    UINT codePage;  // the console's before the program starts
    std::wstring args;
    DWORD exitCode;
  } cases[] = {
      {"help", 936, L"--help", 0},
      {"a listing", 936, L"scan \"" + folder + L"\"", 0},
      {"a listing under the US code page", 437, L"scan \"" + folder + L"\" --json", 0},
      {"a folder that is not there", 936, L"scan \"" + missing + L"\"", 1},
      {"wrong usage", 936, L"no-such-command", 2},
      {"already UTF-8", CP_UTF8, L"--help", 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetConsoleOutputCP(c.codePage)) << c.what;
    EXPECT_EQ(RunInConsole(c.args), c.exitCode) << c.what;
    EXPECT_EQ(GetConsoleOutputCP(), c.codePage) << c.what;
  }
}

}  // namespace
}  // namespace zelvo::test
