#pragma once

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

// The closing notice: the fixed sentence, then each refusal line on a line of its own.
std::string DeleteNoticeText(const std::vector<std::string>& refusedLines);

}  // namespace zelvo
