#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The texts of the cache tab.
namespace zelvo {

// What the Chrome lookup gives when Chrome is not installed for the user: a notice, not a path.
inline constexpr char kChromeNotFound[] = "未检测到谷歌浏览器";

// The notice shown after "删除", in every case.
inline constexpr char kDeleteNotice[] = "删除完成-点击[查看文件]-如果没有成功删除,可能文件夹是只读";

// One line of the closing notice for a browser whose folder was refused:
// "<browser>: 未删除 - <reason>".
std::string RefusedLine(const std::string& browser, const std::string& reason);

// One line of the closing notice for a folder that was emptied only in part, with the first
// thing that stayed: "<label>: 未清空完 - <why>".
std::string LeftLine(const std::string& label, const std::string& why);
// The closing notice: the fixed sentence, then each refusal line on a line of its own.
std::string DeleteNoticeText(const std::vector<std::string>& refusedLines);

// A size for people: "0 B", "512 B", "1.5 KB", "12.3 MB", "1.20 GB" (units of 1024).
std::string FormatSize(uint64_t bytes);

// The name of a kind of cache folder ("cache" gives "缓存", ...).
std::string CacheKindText(const std::string& kind);

// One folder that "删除" is about to empty, with what it holds.
struct FolderToEmpty {
  std::string label;  // what it is ("Chrome Default 缓存", "Internet Explorer")
  std::string path;
  uint64_t files = 0;
  uint64_t bytes = 0;
};

// The question before emptying: each folder, with what it is, its number of files and their
// size, then the total; then the rows that will be skipped (`skippedLines`, RefusedLine()), so
// that the user knows before answering.
std::string ConfirmEmptyText(const std::vector<FolderToEmpty>& folders,
                             const std::vector<std::string>& skippedLines = {});

// The status once the folders are counted: "统计完成: 2 个文件夹, 60 个文件, 8.6 MB".
std::string CountedText(const std::vector<FolderToEmpty>& folders);

// The status after emptying: how much space was freed, from how many folders.
std::string FreedText(uint64_t bytes, std::size_t folders);

// The status after a Cancel: what was freed, and how many folders were not reached or finished.
std::string CancelledText(uint64_t bytes, std::size_t notFinished);

}  // namespace zelvo
