// The picture analysis and repair on the entries a folder may hold besides plain files: a FIFO
// with no writer, a socket, devices reached through links, a link to a FIFO are typed "Error" and
// reported without ever being opened (nothing hangs, no device is woken); names holding line
// breaks are typed and repaired like any other. POSIX only.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <stdio.h>

#include <map>
#include <string>

#include "pictures/ExtensionRepair.h"
#include "pictures/PicFileType.h"
#include "pictures/PictureScan.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const std::string kJpeg("\xFF\xD8\xFF\xE0 a photo", 12);

TEST(PictureSpecialFiles, AreTypedErrorWithoutBeingOpened) {
  TempDir dir;
  const std::string in = dir / "pics" + "/";
  WriteFile(in + "photo", kJpeg);
  ASSERT_TRUE(test::MakeFifo(in + "fifo"));
  ASSERT_TRUE(test::MakeSocket(in + "socket"));
  const bool ownDevice = test::MakeCharDevice(dir / "device", 5);
  const std::string device = ownDevice ? dir / "device" : "/dev/zero";
  for (const auto& [link, target] : {std::pair<const char*, std::string>{"to-device", device},
                                     {"to-null", "/dev/null"},
                                     {"to-zero", "/dev/zero"},
                                     {"to-fifo", in + "fifo"},
                                     {"to-photo", in + "photo"}})
    ASSERT_EQ(symlink(target.c_str(), (in + link).c_str()), 0) << link;
  test::OpenWatch watch;
  ASSERT_TRUE(watch.Watch(in + "fifo"));
  if (ownDevice) {
    ASSERT_TRUE(watch.Watch(device));
  }
  watch.Events();

  for (const PicDetection detection : {PicDetection::Extended, PicDetection::Classic}) {
    // In a child: an analysis that waits for a FIFO's writer fails here instead of hanging.
    const std::string report = test::RunWithTimeout(20, [&] {
      const PictureScan scan = AnalysePictureFolder(in, {}, detection);
      std::map<std::string, std::string> rows;  // name order, whatever order the folder gives
      for (const PictureRow& row : scan.rows) {
        // Nothing but the plain file may be renamed.
        const bool renamed = RepairRow(scan, row).result == RepairResult::Renamed;
        rows[row.name] = row.type + (renamed ? " renamed" : "");
      }
      std::string out;
      for (const auto& [name, what] : rows) out += name + " " + what + "\n";
      return out + "unreadable " + std::to_string(scan.unreadable) + "\n" + scan.ErrorText() + "\n";
    });
    EXPECT_EQ(report.substr(0, report.rfind("unreadable")),
              "fifo Error\nphoto jpg renamed\nsocket Error\nto-device Error\nto-fifo Error\nto-null Error\n"
              "to-photo jpg\nto-zero Error\n")
        << report;
    EXPECT_NE(report.find("unreadable 6\n6 files could not be read. Cannot open file \""), std::string::npos)
        << report;
    EXPECT_NE(report.find("Not a regular file; it is not read."), std::string::npos) << report;
    ASSERT_EQ(rename((in + "photo.jpg").c_str(), (in + "photo").c_str()), 0);
  }
  EXPECT_EQ(watch.Events(), 0) << "a FIFO or device was opened";
  EXPECT_EQ(ReadFile(in + "photo"), kJpeg);
}

// Names holding CR, LF or both are analysed and repaired as any other name.
TEST(PictureSpecialFiles, NamesWithLineBreaksAreTypedAndRepaired) {
  TempDir dir;
  const std::string in = dir.Slash();
  const std::string names[] = {"two\r\nlines", "only\nnewline", "only\rreturn", "\n", "plain"};
  for (const std::string& name : names) WriteFile(in + name, kJpeg);
  const PictureScan scan = AnalysePictureFolder(in);
  std::map<std::string, std::string> types;
  for (const PictureRow& row : scan.rows) types[row.name] = row.type;
  ASSERT_EQ(types.size(), std::size(names));
  for (const std::string& name : names) {
    EXPECT_EQ(types[name], "jpg") << name;
    const PictureRow* row = nullptr;
    for (const PictureRow& r : scan.rows)
      if (r.name == name) row = &r;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(RepairRow(scan, *row).result, RepairResult::Renamed) << name;
    EXPECT_EQ(ReadFile(in + name + ".jpg"), kJpeg) << name;
  }
  EXPECT_EQ(scan.fileCount, static_cast<int>(std::size(names)));
}

}  // namespace
}  // namespace zelvo
#endif
