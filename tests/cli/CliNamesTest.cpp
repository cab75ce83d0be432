// Names as zelvo-cli takes and gives them: path words exactly as typed (blanks included), JSON
// that tells apart names which are not UTF-8, names holding line breaks listed and repaired, and
// the escapes a terminal gets.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/CliRun.h"
#include "cli/Escape.h"
#include "cli/Json.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

namespace zelvo {
namespace {

using test::CliResult;
using test::Lines;
using test::RunCli;
using test::TempDir;
using test::WriteFile;

// Starts with the same four signature bytes as the photo in the listing tests, so types calls it
// jpg and repair renames it to photo.jpg.
const std::string kJpeg("\xFF\xD8\xFF\xE0 a photo", 12);

// Two folders whose names differ only by blanks around them: each command acts on the one named.
TEST(CliPathWords, AreTakenExactlyAsTyped) {
  TempDir dir;
  // A leading blank is tried everywhere; a trailing blank is added only outside Windows.
  std::vector<std::string> spellings = {" data"};
#ifndef _WIN32
  spellings.push_back("data ");
#endif
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE("'" + spelling + "'");
    // The typed folder and its sibling differ only by blanks, so a command that trimmed the word
    // would land in the sibling and trip the checks that follow.
    const std::string typed = dir / spelling;
    const std::string other = dir / "data";
    // One MiB each, exactly the --min-mb 1 threshold, so large lists mine and would list not-mine
    // if it walked the wrong folder.
    WriteFile(typed + "/mine", std::string(1 << 20, 'x'));
    WriteFile(other + "/not-mine", std::string(1 << 20, 'y'));
    WriteFile(typed + "/photo", kJpeg);
    WriteFile(other + "/photo", kJpeg);

    CliResult r = RunCli({"large", typed, "--min-mb", "1", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"name\":\"mine\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("not-mine"), std::string::npos) << r.out;
    r = RunCli({"scan", typed});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("|mine"), std::string::npos) << r.out;
    r = RunCli({"types", typed});
    EXPECT_NE(r.out.find(typed + kPathSep + "mine"), std::string::npos) << r.out;
    r = RunCli({"repair", typed});
    EXPECT_EQ(r.code, 0) << r.err;
    // Repair renames only inside the typed folder; the sibling's photo keeps its name.
    EXPECT_TRUE(fs::Exists(typed + kPathSep + "photo.jpg"));
    EXPECT_TRUE(fs::Exists(other + kPathSep + "photo"));
    r = RunCli({"copy", typed + kPathSep + "mine", "--into", typed});
    EXPECT_EQ(r.code, 0) << r.err;
    // Deleting the typed folder must leave the sibling and its file in place.
    r = RunCli({"delete", typed});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(fs::Exists(typed));
    EXPECT_TRUE(fs::Exists(other + kPathSep + "not-mine"));
    // Removes the sibling so the next spelling starts from a fresh one.
    test::RemoveTree(other);
  }
}

TEST(CliJson, Base64AndUtf8Checks) {
  // Padding follows the input length modulo 3: one byte gives two characters plus "==", two give
  // three plus "=", three give four with no padding.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},          {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"},   {"foob", "Zm9vYg=="}, {std::string("\xff\xfe\x00", 3), "//4A"},
      {"a\xff", "Yf8="},
  };
  for (const auto& [bytes, base64] : cases) EXPECT_EQ(cli::Base64(bytes), base64) << bytes;
  EXPECT_TRUE(cli::IsValidUtf8("plain, 中文, \xF0\x9F\x93\xB7"));
  // Each is rejected: a stray byte, a sequence cut short, and sequences that the UTF-8 rules
  // forbid.
  for (const char* bad : {"\xff", "a\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
    EXPECT_FALSE(cli::IsValidUtf8(bad)) << bad;
  EXPECT_EQ(cli::JsonObject().AddName("name", "ok.jpg").Text(), R"({"name":"ok.jpg"})");
  // A name that is not UTF-8 shows its bad byte as U+FFFD in "name" and its exact bytes, base64,
  // in an added "name_bytes"; a valid name gets no added field.
  EXPECT_EQ(cli::JsonObject().AddName("name", "a\xff").Text(),
            "{\"name\":\"a\xEF\xBF\xBD\",\"name_bytes\":\"Yf8=\"}");
}

#ifndef _WIN32
// Two names that the lossy text makes alike are told apart by their bytes, in every command's
// JSON; names that are UTF-8 carry no bytes field.
TEST(CliJson, NamesThatAreNotUtf8KeepTheirBytes) {
  TempDir dir;
  // Each file is 1 MiB, so large with --min-mb 1 lists all three.
  for (const char* name : {"a\xff", "a\xfe", "plain"}) WriteFile(dir / name, std::string(1 << 20, 'x'));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"scan", dir.Path(), "--json"},
                                               {"large", dir.Path(), "--min-mb", "1", "--json"},
                                               {"types", dir.Path(), "--json"}}) {
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.code, 0) << args[0] << r.err;
    std::set<std::string> bytes;
    for (const std::string& line : Lines(r.out)) {
      const bool plain = line.find("plain") != std::string::npos;
      // The bytes field appears exactly on the lines that do not name "plain".
      EXPECT_EQ(line.find("_bytes") == std::string::npos, plain) << args[0] << ": " << line;
      if (!plain) {
        // Both bad names read the same lossy "a" plus U+FFFD, so only their bytes tell them apart.
        EXPECT_NE(line.find("a\xEF\xBF\xBD"), std::string::npos) << line;
      }
      for (const char* name : {"a\xff", "a\xfe"}) {
        if (line.find("\"name_bytes\":\"" + cli::Base64(name) + "\"") != std::string::npos)
          bytes.insert(name);
        // Scan carries no path bytes; large and types also give each full path's bytes.
        if (args[0] != "scan" &&
            line.find("\"path_bytes\":\"" + cli::Base64(dir.Path() + "/" + name) + "\"") != std::string::npos)
          bytes.insert(std::string("path ") + name);
      }
    }
    // Each set must hold both bad names, so no line may have lost its bytes.
    const std::set<std::string> expected =
        args[0] == "scan" ? std::set<std::string>{"a\xff", "a\xfe"}
                          : std::set<std::string>{"a\xff", "a\xfe", "path a\xff", "path a\xfe"};
    EXPECT_EQ(bytes, expected) << args[0] << ": " << r.out;
  }
  // The renamed target is not UTF-8 either, so repair's JSON gives it in target_bytes.
  WriteFile(dir / "b\xff", kJpeg);
  const CliResult r = RunCli({"repair", dir.Path(), "--json"});
  EXPECT_NE(r.out.find("\"target_bytes\":\"" + cli::Base64(dir.Path() + "/b\xff.jpg") + "\""),
            std::string::npos)
      << r.out;
}

// Names holding CR, LF or both are typed and repaired by the commands as any other name.
TEST(CliNames, LineBreaksAreTypedAndRepaired) {
  TempDir dir;
  const std::string names[] = {"two\r\nlines", "only\nnewline", "only\rreturn"};
  for (const std::string& name : names) WriteFile(dir / name, kJpeg);
  CliResult r = RunCli({"types", dir.Path(), "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* shown :
       {R"("name":"two\r\nlines")", R"("name":"only\nnewline")", R"("name":"only\rreturn")"})
    EXPECT_NE(r.out.find(shown), std::string::npos) << shown << "\n" << r.out;
  // One line per file: the breaks in the names are escaped in JSON, so no record is split.
  EXPECT_EQ(Lines(r.out).size(), 3u);
  r = RunCli({"types", dir.Path(), "--summary"});
  // The summary counts all three names as one jpg type.
  EXPECT_EQ(r.out, "jpg 3\n");
  r = RunCli({"repair", dir.Path()});
  ASSERT_EQ(r.code, 0) << r.err;
  // Repair appends .jpg and keeps the break characters in the new name.
  for (const std::string& name : names) EXPECT_TRUE(fs::Exists(dir / name + ".jpg")) << name;
}
#endif

TEST(CliEscape, ControlCharactersBecomeCEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain 中文 name.jpg", "plain 中文 name.jpg"},
      {"C:\\Users\\x", "C:\\Users\\x"},  // the separator of Windows paths stays
      {"a\nb\rc\td", R"(a\nb\rc\td)"},
      {"\x1b[31mred\x1b]0;title\x07", R"(\x1b[31mred\x1b]0;title\x07)"},
      {std::string("nul\0x", 5), R"(nul\x00x)"},
      {"del\x7f", R"(del\x7f)"},
      {"csi\xc2\x9b"
       "2J",
       R"(csi\u009b2J)"},
      {"nbsp\xc2\xa0ok", "nbsp\xc2\xa0ok"},
      {"stray\xff\xc3", R"(stray\xff\xc3)"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(cli::EscapeControls(text), shown) << shown;
  // With keepLineBreaks, CR and LF stay raw while ESC is still escaped.
  EXPECT_EQ(cli::EscapeControls("line\r\n\x1b", /*keepLineBreaks=*/true), "line\r\n\\x1b");
}

}  // namespace
}  // namespace zelvo
