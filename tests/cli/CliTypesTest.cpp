// zelvo-cli types and repair with the extended detection, --classic and --summary.
#include <gtest/gtest.h>

#include "cli/CliRun.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::CliResult;
using test::RunCli;
using test::TempDir;
using test::WriteFile;

const std::string kJpeg("\xFF\xD8\xFF\xE0", 4);
const std::string kWebp("RIFF\x1A\0\0\0WEBPVP8 \0\0\0\0", 20);

TEST(CliTypes, SummaryClassicAndRepairOfTodaysFormats) {
  TempDir dir;
  WriteFile(dir / "phone", kWebp);
  WriteFile(dir / "a", kJpeg);
  WriteFile(dir / "b.JPEG", kJpeg);
  WriteFile(dir / "scan.NEF", std::string("MM\0*\0\0\0\x08", 8));
  WriteFile(dir / "notes", "GIve me a break");
  test::MakeDirs(dir / "sub");

  CliResult r = RunCli({"types", dir.Path(), "--summary"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "jpg 2 \u00B7 tiff 1 \u00B7 webp 1 \u00B7 None 1\n");
  r = RunCli({"types", "--classic", dir.Path(), "--summary"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "jpg 2 \u00B7 gif 1 \u00B7 None 2\n");
  r = RunCli({"types", dir.Path(), "--json"});
  EXPECT_NE(r.out.find(R"("name":"phone","size":20)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("type":"webp")"), std::string::npos) << r.out;

  // A raw file and an alias keep their names; classic detection does not know WebP.
  r = RunCli({"repair", dir.Path(), "--classic"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::Exists(dir / "phone"));
  EXPECT_TRUE(fs::Exists(dir / "notes.gif"));  // the classic table types text by two letters
  r = RunCli({"repair", dir.Path()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::Exists(dir / "phone.webp"));
  EXPECT_TRUE(fs::Exists(dir / "scan.NEF"));
  EXPECT_TRUE(fs::Exists(dir / "b.JPEG"));
  EXPECT_TRUE(fs::Exists(dir / "a.jpg"));
}

}  // namespace
}  // namespace zelvo
