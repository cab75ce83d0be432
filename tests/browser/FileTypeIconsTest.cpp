#include "browser/FileTypeIcons.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvo {
namespace {

struct NameCase {
  const char* name;  // a file name as a row caption holds it
  const char* ext;   // what the callers pass on
  int icon;
};

// Every known extension, each spelt the way a caller hands it on, and the names whose icon is
// easy to get wrong.
const NameCase kNames[] = {
    {"setup.exe", ".exe", 11},
    {"command.com", ".com", 11},
    {"notes.txt", ".txt", 20},
    {"run.bat", ".bat", 6},
    {"logo.bmp", ".bmp", 7},
    {"photo.jpg", ".jpg", 15},
    {"anim.gif", ".gif", 12},
    {"boot.ini", ".ini", 14},
    {"driver.inf", ".inf", 14},
    {"pagefile.sys", ".sys", 16},
    {"kernel.dll", ".dll", 16},
    {"oem1.pnf", ".pnf", 16},
    {"pack.zip", ".zip", 19},
    {"pack.rar", ".rar", 19},
    {"data1.cab", ".cab", 19},
    {"old.arj", ".arj", 19},
    {"disc.iso", ".iso", 19},
    {"letter.doc", ".doc", 9},
    {"sheet.xls", ".xls", 18},
    {"data.mdb", ".mdb", 21},
    {"movie.swf", ".swf", 22},
    {"movie.fla", ".fla", 23},
    {"index.htm", ".htm", 13},
    {"login.asp", ".asp", 25},
    {"manual.chm", ".chm", 8},
    {"winhelp.hlp", ".hlp", 8},
    {"plan.dwg", ".dwg", 10},
    {"ding.wav", ".wav", 17},
    {"song.mp3", ".mp3", 17},
    {"tune.mid", ".mid", 17},
    {"track.wma", ".wma", 17},
    {"clip.avi", ".avi", 17},
    {"clip.mpg", ".mpg", 17},
    {"sound.aif", ".aif", 17},
    {"stream.asf", ".asf", 17},
    {"list.m3u", ".m3u", 17},
    {"a.reg", ".reg", 26},
    {"b.psd", ".psd", 27},
    {"clip.rm", ".rm", 24},
    {"song.RA", ".ra", 24},
    // Upper case reaches the table lower-cased.
    {"Photo.JPG", ".jpg", 15},
    {"Setup.EXE", ".exe", 11},
    {"MiXeD.TxT", ".txt", 20},
    // Five characters or more, or fewer than four (other than .ra/.rm): no icon of its own.
    {"index.html", ".html", 5},
    {"photo.jpeg", ".jpeg", 5},
    {"backup.tar.gz", ".gz", 5},
    {"readme.md", ".md", 5},
    {"x.c", ".c", 5},
    {"clip.ram", ".ram", 5},
    // Unknown four-character extensions.
    {"image.png", ".png", 5},
    {"movie.mp4", ".mp4", 5},
    // No dot, a trailing dot, a dot only at the start.
    {"readme", "", 5},
    {"name.", ".", 5},
    {".profile", ".profile", 5},
    {".txt", ".txt", 20},
    // The last dot counts, whatever comes before it.
    {"archive.zip.txt", ".txt", 20},
    {"notes.txt.bak", ".bak", 5},
    // Bytes outside ASCII stay as they are and match nothing: ".图" is four bytes long.
    {"图片.图", ".图", 5},
    {"Äpfel.ÄBC", ".Äbc", 5},
    {"文件.TXT", ".txt", 20},
};

TEST(FileTypeIcons, NamesGetTheirIcons) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LowerExtension(c.name), c.ext);
    EXPECT_EQ(PCfilepic(LowerExtension(c.name)), c.icon);
  }
}

// The table itself compares bytes exactly: an extension that was not lower-cased, or that
// differs in any byte, matches nothing.
TEST(FileTypeIcons, ComparesExactly) {
  const struct {
    const char* ext;
    int icon;
  } cases[] = {
      {".JPG", 5}, {".Exe", 5}, {".RA", 5},   {".rM", 5},   {"jpg", 5},
      {"xjpg", 5}, {".jp", 5},  {".jpgx", 5}, {" .jpg", 5}, {"", 5},
      {".", 5},    {".ra", 24}, {".rm", 24},  {".psd", 27}, {".reg", 26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ext);
    EXPECT_EQ(PCfilepic(c.ext), c.icon);
  }
}

TEST(FileTypeIcons, ExtensionWithNulByteMatchesNothing) {
  EXPECT_EQ(PCfilepic(std::string(".tx\0", 4)), 5);
}

}  // namespace
}  // namespace zelvo
