// The window's Chinese words for failures: real failures of the core's walks and copies worded
// as the error box shows them, every shape of sentence free of English, and the fallback for a
// code without words of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/FailureWords.h"
#include "fileops/FileCopy.h"
#include "fileops/FolderDelete.h"
#include "fileops/PasteEntry.h"
#include "fileops/StubbornEntries.h"
#include "platform/PathSep.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace zelvo {
namespace {

// The sentence without the paths in it: what is left must be the window's own words.
std::string WithoutPaths(std::string text, const std::vector<std::string>& paths) {
  for (const std::string& path : paths)
    for (std::size_t at; (at = text.find(path)) != std::string::npos;) text.erase(at, path.size());
  return text;
}

bool HasLatinLetter(const std::string& text) {
  for (const char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

TEST(FailureWording, EveryShapeOfSentenceIsChineseAroundItsPaths) {
  const std::string a = "/t/Alpha file", b = "/t/Beta folder/";
  struct Case {
    Failure failure;
    std::string expected;
  };
  const Case cases[] = {
      {ActionFailure(FailureAction::Deleting, a, fs::kErrorNotFound), "删除“" + a + "”失败："},
      {ActionFailure(FailureAction::Reading, a, fs::kErrorNotFolder), "读取“" + a + "”失败：不是文件夹。"},
      {ActionFailure(FailureAction::Opening, a, fs::kErrorIsLink), "打开“" + a + "”失败："},
      {ActionFailure(FailureAction::ReturningTo, a, fs::kErrorNotFound), "返回“" + a + "”失败："},
      {ActionFailure(FailureAction::Making, a, fs::kErrorExists), "创建“" + a + "”失败：已存在同名的项目。"},
      {ActionFailure(FailureAction::Emptying, a, fs::kErrorNotFound), "清空“" + a + "”失败："},
      {CopyFailure(a, b, fs::kErrorExists), "把“" + a + "”复制到“" + b + "”失败：已存在同名的项目。"},
      {CopyStopped(a, b), "把“" + a + "”复制到“" + b + "”已停止。"},
      {TargetInside(a, b), "拒绝把“" + a + "”复制到“" + b + "”：目标文件夹就是它本身或位于它里面。"},
      {RefusalFailure(FailureAction::Deleting, a, RefusalKind::DotName, "x"), "拒绝删除“" + a + "”："},
      {RefusalFailure(FailureAction::Deleting, a, RefusalKind::FileSystemRoot, "x"), "拒绝删除“" + a + "”："},
      {RefusalFailure(FailureAction::Deleting, a, RefusalKind::Home, "x"), "拒绝删除“" + a + "”："},
      {OtherFileSystem(a), "“" + a + "”位于另一个文件系统上，保持原样未动。"},
  };
  for (const Case& c : cases) {
    const std::string words = FailureWords(c.failure);
    EXPECT_TRUE(words.starts_with(c.expected)) << words;
    EXPECT_TRUE(words.ends_with("。")) << words;
    EXPECT_FALSE(HasLatinLetter(WithoutPaths(words, {a, b}))) << words;
    // The English line of the same record is zelvo-cli's and names the same paths.
    EXPECT_NE(c.failure.Text().find("'" + a + "'"), std::string::npos) << c.failure.Text();
  }
  EXPECT_EQ(FailureWords(Failure{}), "");
}

TEST(FailureWording, ACodeWithoutWordsOfItsOwnIsStillAChineseSentenceWithTheCode) {
  EXPECT_EQ(ErrorWords(987654), "系统错误（代码 987654）");
  EXPECT_EQ(FailureWords(ActionFailure(FailureAction::Deleting, "/x", 987654)),
            "删除“/x”失败：系统错误（代码 987654）。");
}

// Real failures of the core, as the window words them.
TEST(FailureWording, RealFailuresOfTheCoreAreWordedWithTheirReason) {
  test::TempDir dir;
  test::MakeDirs(dir / "into");
  // A source that is not there.
  const FileCopyResult missing = CopyFileToFreeName(dir / "gone.txt", dir / "into/gone.txt");
  ASSERT_FALSE(missing.copied);
  EXPECT_EQ(FailureWords(missing.failure), "把“" + (dir / "gone.txt") + "”复制到“" + (dir / "into") +
                                               kPathSep + "”失败：" + ErrorWords(missing.failure.error) +
                                               "。");
  EXPECT_TRUE(ErrorWords(missing.failure.error).starts_with("找不到")) << ErrorWords(missing.failure.error);
  EXPECT_EQ(missing.failure.Text(), missing.reason);

  // A name longer than any file system takes.
  test::WriteFile(dir / "a.txt", "a");
  const std::string longName(300, 'n');
  const FileCopyResult tooLong = CopyFileToFreeName(dir / "a.txt", dir / "into" + kPathSep + longName);
  ASSERT_FALSE(tooLong.copied);
#ifndef _WIN32
  EXPECT_EQ(ErrorWords(tooLong.failure.error), "文件名或路径太长");
#else
  EXPECT_FALSE(ErrorWords(tooLong.failure.error).starts_with("系统错误")) << tooLong.failure.error;
#endif

  // "." never names what a delete would remove.
  const DeleteResult dot = DeleteFolderTree(dir / "into/.");
  EXPECT_FALSE(dot.gone);
  EXPECT_EQ(dot.failure.refusal, RefusalKind::DotName);
  EXPECT_TRUE(FailureWords(dot.failure).starts_with("拒绝删除“")) << FailureWords(dot.failure);
  EXPECT_TRUE(fs::IsDirectory(dir / "into"));

  // A folder pasted into its own subfolder.
  test::MakeDirs(dir / "tree/inner");
  const PasteEntryResult self = PasteEntry(dir / "tree" + kPathSep, dir / "tree/inner" + kPathSep);
  EXPECT_EQ(self.failure.refusal, RefusalKind::TargetInside);
  EXPECT_EQ(self.failure.Text(), self.reason);
}

TEST(FailureWording, AFileHeldByAnotherProgramOrWithoutRightsIsSaidSo) {
  test::TempDir dir;
  test::WriteFile(dir / "held.txt", "h");
#ifdef _WIN32
  // Held open without delete sharing, as an editor or a virus scanner does.
  test::UndeletableFile hold(dir / "held.txt");
  ASSERT_EQ(hold.Refusal(), "");
  const DeleteResult r = DeleteListedFile(dir / "held.txt");
  ASSERT_FALSE(r.gone);
  EXPECT_EQ(FailureWords(r.failure), "删除“" + (dir / "held.txt") + "”失败：文件正被其他程序使用。");
#else
  // An ordinary user in a folder that is not theirs.
  const std::string words =
      test::RunUnprivileged([&] { return FailureWords(DeleteListedFile(dir / "held.txt").failure); });
  EXPECT_EQ(words, "删除“" + (dir / "held.txt") + "”失败：没有权限。");
#endif
  EXPECT_TRUE(fs::Exists(dir / "held.txt"));
}

}  // namespace
}  // namespace zelvo
