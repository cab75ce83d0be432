// zelvo-cli types and repair on a folder of FIFOs, sockets and links to devices: the real program
// ends in time, types them "Error" with the reason, renames only the plain file, and opens none
// of them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "cli/CliProcess.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;
using test::WriteFile;

// Runs zelvo-cli and waits at most 20 seconds for its end; "hung" in `err` when it did not end.
test::CliEnd RunBounded(const std::vector<std::string>& args) {
  test::CliProcess p = test::StartCli(args);
  // Its output is read only at its end: the few lines here fit in the pipes meanwhile.
  const bool ended = test::WaitFor([&] {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(p.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid != 0;
  });
  if (!ended) kill(p.pid, SIGKILL);
  test::CliEnd end = test::WaitForEnd(p);
  if (!ended) end.err = "hung";
  return end;
}

TEST(CliSpecialFiles, TypesAndRepairNeverOpenThem) {
  TempDir dir;
  const std::string in = dir / "pics";
  WriteFile(in + "/photo", std::string("\xFF\xD8\xFF\xE0 photo", 10));
  ASSERT_TRUE(test::MakeFifo(in + "/fifo"));
  ASSERT_TRUE(test::MakeSocket(in + "/socket"));
  const bool ownDevice = test::MakeCharDevice(dir / "device", 3);
  const std::string device = ownDevice ? dir / "device" : "/dev/null";
  ASSERT_EQ(symlink(device.c_str(), (in + "/to-device").c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", (in + "/to-zero").c_str()), 0);
  ASSERT_EQ(symlink((in + "/fifo").c_str(), (in + "/to-fifo").c_str()), 0);
  test::OpenWatch watch;
  ASSERT_TRUE(watch.Watch(in + "/fifo"));
  if (ownDevice) {
    ASSERT_TRUE(watch.Watch(device));
  }
  watch.Events();

  test::CliEnd end = RunBounded({"types", in, "--json"});
  ASSERT_NE(end.err, "hung");
  EXPECT_EQ(WEXITSTATUS(end.status), 1) << end.err;
  EXPECT_NE(end.err.find("5 files could not be read."), std::string::npos) << end.err;
  EXPECT_NE(end.err.find("Not a regular file; it is not read."), std::string::npos) << end.err;
  EXPECT_NE(end.out.find(R"("name":"photo","size":10,)"), std::string::npos) << end.out;
  for (const char* special : {"fifo", "socket", "to-device", "to-zero", "to-fifo"})
    EXPECT_NE(end.out.find(std::string(R"("type":"Error","path":")") + in + "/" + special + "\""),
              std::string::npos)
        << special << "\n"
        << end.out;
  end = RunBounded({"repair", in});
  ASSERT_NE(end.err, "hung");
  EXPECT_NE(end.out.find("renamed: " + in + "/photo -> " + in + "/photo.jpg"), std::string::npos) << end.out;
  for (const char* special : {"fifo", "socket", "to-device", "to-zero", "to-fifo"})
    EXPECT_NE(end.out.find("kept: " + in + "/" + special + " (empty or unreadable)"), std::string::npos)
        << end.out;
  EXPECT_EQ(watch.Events(), 0) << "a FIFO or device was opened";
}

}  // namespace
}  // namespace zelvo
