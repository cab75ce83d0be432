// Reading a file's head opens only regular files: a FIFO, a socket or a device — also one that a
// link leads to — is refused without being opened (no FIFO waited for, no device woken), also
// while another process keeps swapping a plain file with a link to a device.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "platform/Fs.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::TempDir;
using test::WriteFile;

// The folder of special entries every test below reads: "device" is a device of the test's own
// where root may make one, else a link to the machine's /dev/null.
struct SpecialFolder {
  TempDir dir;
  bool ownDevice = false;
  std::string device;

  SpecialFolder() {
    EXPECT_TRUE(test::MakeFifo(dir / "fifo"));
    EXPECT_TRUE(test::MakeSocket(dir / "socket"));
    ownDevice = test::MakeCharDevice(dir / "device", 3);
    device = ownDevice ? dir / "device" : "/dev/null";
    WriteFile(dir / "photo", std::string("\xFF\xD8\xFF\xE0 photo", 10));
    test::MakeDirs(dir / "folder");
    for (const auto& [link, target] : {std::pair<const char*, std::string>{"to-device", device},
                                       {"to-null", "/dev/null"},
                                       {"to-zero", "/dev/zero"},
                                       {"to-fifo", dir / "fifo"},
                                       {"to-socket", dir / "socket"},
                                       {"to-photo", dir / "photo"},
                                       {"to-folder", dir / "folder"}})
      EXPECT_EQ(symlink(target.c_str(), (dir / link).c_str()), 0) << link;
  }
};

TEST(ReadHeadSafety, OnlyRegularFilesAreOpened) {
  SpecialFolder f;
  test::OpenWatch watch;
  for (const char* watched : {"fifo", "socket"}) {
    ASSERT_TRUE(watch.Watch(f.dir / watched));
  }
  if (f.ownDevice) {
    ASSERT_TRUE(watch.Watch(f.device));
  }
  watch.Events();

  struct Case {
    const char* name;
    bool followLinks;
    long long expected;  // bytes read, or -1
    int error;
  };
  const Case cases[] = {
      {"photo", false, 4, 0},
      {"photo", true, 4, 0},
      {"to-photo", true, 4, 0},
      {"to-photo", false, -1, fs::kErrorIsLink},
      {"fifo", false, -1, fs::kErrorNotRegular},
      {"fifo", true, -1, fs::kErrorNotRegular},
      {"socket", false, -1, fs::kErrorNotRegular},
      {"device", false, -1, fs::kErrorNotRegular},
      {"to-device", true, -1, fs::kErrorNotRegular},
      {"to-null", true, -1, fs::kErrorNotRegular},
      {"to-zero", true, -1, fs::kErrorNotRegular},
      {"to-fifo", true, -1, fs::kErrorNotRegular},
      {"to-socket", true, -1, fs::kErrorNotRegular},
      {"to-fifo", false, -1, fs::kErrorIsLink},
      {"folder", true, -1, fs::kErrorIsFolder},
      {"to-folder", true, -1, fs::kErrorIsFolder},
      {"missing", true, -1, fs::kErrorNotFound},
  };
  // In a child, so that a read that waits for a writer fails the test instead of hanging it.
  const std::string result = test::RunWithTimeout(20, [&] {
    std::string out;
    for (const Case& c : cases) {
      if (std::string(c.name) == "device" && !f.ownDevice) continue;
      unsigned char buf[4];
      int error = 0;
      fs::HeadFacts facts;
      const long long n = fs::ReadHeadAndFacts(f.dir / c.name, buf, sizeof buf, error, facts, c.followLinks);
      if (n != c.expected || (n < 0 && error != c.error))
        out += std::string(c.name) + (c.followLinks ? " (followed)" : "") + ": " + std::to_string(n) + ", " +
               fs::ErrorText(error) + "\n";
    }
    return out;
  });
  EXPECT_EQ(result, "");
  EXPECT_EQ(watch.Events(), 0) << "a FIFO, socket or device was opened";
}

TEST(ReadHeadSafety, OpenReadRefusesWhatIsNotARegularFile) {
  SpecialFolder f;
  test::OpenWatch watch;
  ASSERT_TRUE(watch.Watch(f.dir / "fifo"));
  if (f.ownDevice) {
    ASSERT_TRUE(watch.Watch(f.device));
  }
  watch.Events();
  const std::string result = test::RunWithTimeout(20, [&] {
    std::string out;
    for (const char* name : {"fifo", "to-fifo", "socket", "to-device", "to-zero", "folder"}) {
      fs::File file;
      if (file.OpenRead(f.dir / name)) out += std::string(name) + " opened\n";
    }
    fs::File photo;
    if (!photo.OpenRead(f.dir / "to-photo")) out += "the link to a regular file was refused\n";
    char buf[16];
    if (photo.Read(buf, sizeof buf) != 10) out += "the regular file was not read\n";
    return out;
  });
  EXPECT_EQ(result, "");
  EXPECT_EQ(watch.Events(), 0);
}

// A helper process swaps a plain file with a link to the device (and to a FIFO), in a tight loop,
// while its head is read again and again: the read gets the plain file or a refusal, and the
// device and the FIFO are never opened.
TEST(ReadHeadSafety, SwapRaceNeverOpensADevice) {
  SpecialFolder f;
  if (!f.ownDevice) GTEST_SKIP() << "no device of the test's own can be made here (not root, or nodev)";
  test::OpenWatch watch;
  ASSERT_TRUE(watch.Watch(f.device));
  ASSERT_TRUE(watch.Watch(f.dir / "fifo"));
  watch.Events();
  const std::string photo = f.dir / "photo", toDevice = f.dir / "to-device", toFifo = f.dir / "to-fifo";
  const pid_t swapper = fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    for (int i = 0; i < 2000000; ++i)
      renameat2(AT_FDCWD, photo.c_str(), AT_FDCWD, (i & 2 ? toFifo : toDevice).c_str(), RENAME_EXCHANGE);
    _exit(0);
  }
  int reads = 0, refused = 0;
  const std::string result = test::RunWithTimeout(60, [&] {
    std::string out;
    for (int round = 0; round < 20000; ++round) {
      for (const bool follow : {false, true}) {
        unsigned char buf[4];
        int error = 0;
        const long long n = fs::ReadHead(photo, buf, sizeof buf, error, follow);
        if (n == 4 && buf[0] == 0xFF) {
          ++reads;
        } else if (n < 0) {
          ++refused;
        } else {
          out += "read " + std::to_string(n) + " bytes of something else\n";
          return out;
        }
      }
    }
    return out + (refused > 0 ? "" : "the swaps never met a read\n") + (reads > 0 ? "" : "never read\n");
  });
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  EXPECT_EQ(result, "");
  EXPECT_EQ(watch.Events(), 0) << "the device or the FIFO was opened";
}

}  // namespace
}  // namespace zelvo
