/*
 * Builds the status-line texts by joining fixed Chinese phrases with paths and counts; nothing is
 * escaped, so each path appears exactly as passed in.
 */
#include "fileops/StatusTexts.h"

namespace zelvo {

std::string PasteFileStatus(const std::string& source, bool copied) {
  // The source path is wrapped in double quotes, unlike the delete texts.
  return "粘贴文件: \"" + source + "\"" + (copied ? " 成功!" : " 失败!");
}

std::string PasteRefusedStatus(const std::string& entry) {
  return "粘贴: " + entry + " 错误!";
}

std::string PasteLinkSkippedStatus(const std::string& link) {
  return "粘贴: \"" + link + "\" 是链接，未能复制!";
}

std::string PasteFailedStatus(const std::string& copyList) {
  return "粘贴: \"" + copyList + "\" 错误!";
}

std::string DeleteFileStatus(const std::string& path, bool gone) {
  return "删除文件: " + path + (gone ? " 成功 " : " 失败!");
}

std::string DeleteFolderStatus(const std::string& path, bool gone) {
  return gone ? "删除文件夹:" + path + " 成功! " : "删除文件夹:" + path + "\" 失败!";
}

std::string DeletePartlyStatus(const std::string& path, uint64_t removed) {
  // The count goes through std::to_string, e.g. 12 gives "(已删除 12 项)".
  return "删除文件夹:" + path + " 只删除了一部分(已删除 " + std::to_string(removed) + " 项)，其余保持原样!";
}

std::string DeleteStoppedStatus(std::size_t deleted, std::size_t notDeleted, const std::string& partlyFolder,
                                uint64_t partlyRemoved) {
  std::string text =
      "删除已取消：已删除 " + std::to_string(deleted) + " 项，未删除 " + std::to_string(notDeleted) + " 项";
  // The partly-deleted clause appears only for a non-empty folder; deleted 3, notDeleted 2 and ""
  // give "删除已取消：已删除 3 项，未删除 2 项，其余保持原样。".
  if (!partlyFolder.empty())
    text += "；文件夹 " + partlyFolder + " 已部分删除(其中已删除 " + std::to_string(partlyRemoved) + " 项)";
  return text + "，其余保持原样。";
}

std::string PasteStoppedStatus(std::size_t done, std::size_t notDone, const std::string& partlyFilled) {
  std::string text =
      "粘贴已取消：已粘贴 " + std::to_string(done) + " 项，未粘贴 " + std::to_string(notDone) + " 项；";
  // done 1, notDone 4 and "" give "粘贴已取消：已粘贴 1 项，未粘贴 4 项；未完成的文件没有留下。".
  if (!partlyFilled.empty()) text += "文件夹 " + partlyFilled + " 只粘贴了一部分，";
  return text + "未完成的文件没有留下。";
}

std::string TrashStatus(const std::string& path, bool trashed) {
  return "移到回收站: " + path + (trashed ? " 成功" : " 失败!");
}

}  // namespace zelvo
