/*
 * Builds the Chinese texts of the cache tab from labels, paths, counts and sizes, and keeps no
 * state. Every size shown goes through FormatSize, which turns bytes into units of 1024.
 * ConfirmEmptyText and CountedText share one total line, so the question before emptying and the
 * status after counting give the same sums for the same folders. The notice and line builders only
 * join strings.
 */
#include "cache/CacheTexts.h"

#include <cstdio>

#include "common/Text.h"

namespace zelvo {

std::string RefusedLine(const std::string& browser, const std::string& reason) {
  return browser + ": 未删除 - " + reason;
}

std::string LeftLine(const std::string& label, const std::string& why) {
  return label + ": 未清空完 - " + why;
}

std::string DeleteNoticeText(const std::vector<std::string>& refusedLines) {
  std::string text = kDeleteNotice;
  for (const std::string& line : refusedLines) text += "\n" + line;
  return text;
}

// Below 1024 the count is shown whole in bytes; otherwise it is divided by 1024 until it is under
// 1024 or PB is reached. For example, 1288490189 bytes gives 1258291.2 KB, then 1228.8 MB, then
// 1.2 GB, which prints as 1.20 GB because GB and above get two decimals under 10.
std::string FormatSize(uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  const char* units[] = {"KB", "MB", "GB", "TB", "PB"};
  double value = static_cast<double>(bytes) / 1024.0;
  std::size_t unit = 0;
  // The loop stops at PB, so larger values stay in PB; even the largest uint64_t value fits the
  // 32-character buffer.
  while (value >= 1024.0 && unit + 1 < std::size(units)) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit >= 2 && value < 10.0 ? "%.2f %s" : "%.1f %s", value, units[unit]);
  return text;
}

std::string CacheKindText(const std::string& kind) {
  if (kind == "cache") return "缓存";
  if (kind == "code-cache") return "代码缓存";
  if (kind == "gpu-cache") return "GPU缓存";
  if (kind == "shader-cache") return "着色器缓存";
  // Any kind not listed comes back unchanged.
  return kind;
}

namespace {

// "2 个文件夹, 60 个文件, 8.6 MB"
std::string TotalText(const std::vector<FolderToEmpty>& folders) {
  // Files and bytes are summed over all folders in 64-bit counters.
  uint64_t files = 0, bytes = 0;
  for (const FolderToEmpty& f : folders) {
    files += f.files;
    bytes += f.bytes;
  }
  return std::to_string(folders.size()) + " 个文件夹, " + FormatThousands(files) + " 个文件, " +
         FormatSize(bytes);
}

}  // namespace

std::string ConfirmEmptyText(const std::vector<FolderToEmpty>& folders,
                             const std::vector<std::string>& skippedLines) {
  std::string text = "确定要清空下列文件夹吗? 其中的文件将被永久删除:\n";
  for (const FolderToEmpty& f : folders)
    text += "\n" + f.label + ":\n" + f.path + "\n    " + FormatThousands(f.files) + " 个文件, " +
            FormatSize(f.bytes);
  text += "\n\n共 " + TotalText(folders);
  if (!skippedLines.empty()) {
    text += "\n\n下列文件夹不会清空:";
    for (const std::string& line : skippedLines) text += "\n" + line;
  }
  return text;
}

std::string CountedText(const std::vector<FolderToEmpty>& folders) {
  return "统计完成: " + TotalText(folders);
}

std::string FreedText(uint64_t bytes, std::size_t folders) {
  return "已清空 " + std::to_string(folders) + " 个文件夹, 释放了 " + FormatSize(bytes);
}

std::string CancelledText(uint64_t bytes, std::size_t notFinished) {
  return "已取消: 释放了 " + FormatSize(bytes) + ", " + std::to_string(notFinished) +
         " 个文件夹未清空或未清空完";
}

}  // namespace zelvo
