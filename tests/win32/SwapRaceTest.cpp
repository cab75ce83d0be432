// Races under Wine: a process on the host side swaps a folder inside the tree for a symbolic link
// to a folder outside it, and back, as fast as it can, while the delete, the emptying or the paste
// runs. Whatever the walk meets, nothing outside the tree is deleted, changed or written: the
// outside folder, whose files carry the very names of the tree's, stays byte-identical.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "ExactFiles.h"
#include "cache/DeleteDirectory.h"
#include "fileops/FolderCopy.h"
#include "fileops/FolderDelete.h"
#include "platform/win32/WinText.h"
#include "support/HostLinks.h"
#include "support/TempDir.h"

#ifndef ZELVO_SWAP_RACE_SCRIPT
#error "ZELVO_SWAP_RACE_SCRIPT must name tests/win32/swap-race.pl"
#endif

namespace zelvo {
namespace {

using test::TempDir;
namespace exact = test::exact;

// The host's path of a Windows path, as Wine maps it. The path may go on below its last existing
// folder: that part is taken as it is.
std::string HostPath(const std::string& path) {
  using Convert = char*(CDECL*)(const wchar_t*);
  const auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert) return {};
  std::string existing = path, rest;
  while (!exact::Exists(existing)) {
    const std::size_t sep = existing.rfind('\\');
    if (sep == std::string::npos) return {};
    rest = std::string("/").append(existing, sep + 1) + rest;
    existing.resize(sep);
  }
  char* host = convert(win::Widen(existing).c_str());
  if (!host) return {};
  std::string out = host;
  HeapFree(GetProcessHeap(), 0, host);
  return out + rest;
}

// The host-side swapper of tests/win32/swap-race.pl, running while this object lives.
class HostSwapper {
 public:
  HostSwapper(const std::string& control, const std::string& place, const std::string& target)
      : ready_(control + "\\ready"), stop_(control + "\\stop"), done_(control + "\\done") {
    exact::MakeDir(control);
    // The command line is split by the Windows rules: arguments in double quotes.
    std::string command = "perl";
    for (const std::string& arg :
         {std::string(ZELVO_SWAP_RACE_SCRIPT), HostPath(place), HostPath(target), std::string("1000000"),
          std::string("60"), HostPath(ready_), HostPath(stop_), HostPath(done_)})
      command += " \"" + arg + "\"";
    std::wstring line = win::Widen(command);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\usr\\bin\\perl", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
      return;
    // A host process gives no handle to wait on: the files tell when it runs and when it ends.
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);
    started_ = WaitFor(ready_, 20000);
  }
  ~HostSwapper() { Stop(); }

  bool Started() const { return started_; }

  // Stops the swapping and gives the number of swaps made ("" when the swapper did not end).
  std::string Stop() {
    if (!started_) return {};
    started_ = false;
    exact::Write(stop_, "stop");
    if (!WaitFor(done_, 70000)) return {};
    std::string swaps = exact::Read(done_);
    while (!swaps.empty() && (swaps.back() == '\n' || swaps.back() == '\r')) swaps.pop_back();
    return swaps;
  }

 private:
  static bool WaitFor(const std::string& file, DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += 10) {
      if (exact::Exists(file)) return true;
      Sleep(10);
    }
    return false;
  }

  std::string ready_, stop_, done_;
  bool started_ = false;
};

// tree\sub (and tree\sub\deeper) full of files, and outside\ with files of the same names.
void MakeLayout(const std::string& root, const std::string& tree) {
  exact::MakeDir(root);
  exact::MakeDir(tree);
  exact::MakeDir(tree + "\\sub");
  exact::MakeDir(tree + "\\sub\\deeper");
  exact::MakeDir(root + "\\outside");
  exact::MakeDir(root + "\\outside\\deeper");
  exact::MakeDir(root + "\\into");
  for (int i = 0; i < 60; ++i) {
    const std::string name = std::string("f").append(std::to_string(i)).append(".txt");
    exact::Write(tree + "\\sub\\" + name, "inside " + name);
    exact::Write(tree + "\\sub\\deeper\\" + name, "inside deeper " + name);
    exact::Write(root + "\\outside\\" + name, "sentinel " + name);
    exact::Write(root + "\\outside\\deeper\\" + name, "sentinel deeper " + name);
  }
}

struct Race {
  const char* operation;
  const char* tree;     // the tree the operation works on, under the test's folder
  const char* swapped;  // the folder that the host swaps for a link to outside
  std::function<void(const std::string& root)> run;
};

TEST(SwapRace, NothingOutsideTheTreeIsTouchedWhileAFolderIsSwappedForALink) {
  if (!test::UnderWine()) GTEST_SKIP() << "the host-side swapper runs under Wine only";
  const Race races[] = {
      {"delete of the swapped folder itself", "tree", "tree",
       [](const std::string& root) {
         for (int attempt = 0; attempt < 30; ++attempt) DeleteFolderTree(root + "\\tree");
       }},
      {"delete", "tree", "tree\\sub",
       [](const std::string& root) {
         for (int attempt = 0; attempt < 10 && exact::Exists(root + "\\tree"); ++attempt)
           DeleteFolderTree(root + "\\tree");
       }},
      {"emptying", "tree", "tree\\sub",
       [](const std::string& root) {
         for (int attempt = 0; attempt < 3; ++attempt) DeleteDirectory(root + "\\tree");
       }},
      {"paste", "tree", "into\\tree\\sub",
       [](const std::string& root) { PasteFolder(root + "\\tree\\", root + "\\into\\"); }},
  };
  for (const Race& race : races) {
    for (int trial = 0; trial < 3; ++trial) {
      TempDir tmp;
      const std::string root = tmp / "race";
      MakeLayout(root, root + "\\" + race.tree);
      const auto before = exact::Snapshot(root + "\\outside");
      std::string swaps;
      {
        HostSwapper swapper(tmp / "control", root + "\\" + race.swapped, root + "\\outside");
        ASSERT_TRUE(swapper.Started()) << "the host-side swapper did not start";
        race.run(root);
        swaps = swapper.Stop();
      }
      ASSERT_FALSE(swaps.empty()) << "the host-side swapper did not end";
      EXPECT_NE(swaps, "0") << race.operation << ": the folder was never swapped while the walk ran";
      EXPECT_EQ(exact::Snapshot(root + "\\outside"), before)
          << race.operation << ", trial " << trial << ", " << swaps << " swaps";
    }
  }
}

}  // namespace
}  // namespace zelvo
