// Reading a file's head never opens a device, whatever the path: the device namespace ("\\.\",
// "\\?\GLOBALROOT") is refused before anything is opened, and files named like devices ("nul.txt",
// "CON", "COM1.jpg") inside a folder are read as the files they are, by the picture analysis too.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

#include "pictures/PictureScan.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;

const std::string kJpeg("\xFF\xD8\xFF\xE0 a photo", 12);

void MakeExactFile(const std::string& path, const std::string& content) {
  fs::File f;
  ASSERT_TRUE(f.Create(path, true)) << path;
  ASSERT_TRUE(f.WriteAll(content.data(), content.size()));
  ASSERT_TRUE(f.Close());
}

TEST(DeviceNames, TheDeviceNamespaceIsNeverOpened) {
  // A pipe of this test's own: were it opened, the server would see a client.
  const HANDLE server = CreateNamedPipeW(L"\\\\.\\pipe\\zelvo-read-head-test", PIPE_ACCESS_DUPLEX,
                                         PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 64, 64, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  for (const char* path : {"\\\\.\\NUL", "\\\\.\\CON", "\\\\.\\COM1", "\\\\.\\PhysicalDrive0",
                           "\\\\?\\GLOBALROOT\\Device\\Null", "\\\\.\\pipe\\zelvo-read-head-test"}) {
    unsigned char buf[4];
    int error = 0;
    EXPECT_EQ(fs::ReadHead(path, buf, sizeof buf, error), -1) << path;
    EXPECT_EQ(error, fs::kErrorNotRegular) << path;
    fs::File file;
    EXPECT_FALSE(file.OpenRead(path)) << path;
  }
  // No client ever connected: the pipe is still waiting for one.
  EXPECT_FALSE(ConnectNamedPipe(server, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));
  CloseHandle(server);
}

TEST(DeviceNames, FilesNamedLikeDevicesAreReadAsFiles) {
  TempDir dir;
  const std::string names[] = {"nul.txt", "CON", "com1.jpg", "aux", "prn.gif"};
  for (const std::string& name : names) MakeExactFile(dir / name, kJpeg);
  for (const std::string& name : names) {
    unsigned char buf[4];
    int error = 0;
    EXPECT_EQ(fs::ReadHead(dir / name, buf, sizeof buf, error), 4) << name << ": " << fs::ErrorText(error);
    EXPECT_EQ(buf[0], 0xFF) << name;
  }
  const PictureScan scan = AnalysePictureFolder(dir.Slash());
  std::map<std::string, std::string> types;
  for (const PictureRow& row : scan.rows) types[row.name] = row.type;
  for (const std::string& name : names) EXPECT_EQ(types[name], "jpg") << name;
  EXPECT_EQ(scan.unreadable, 0) << scan.ErrorText();
}

}  // namespace
}  // namespace zelvo
