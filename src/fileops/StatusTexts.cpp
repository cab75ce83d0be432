#include "fileops/StatusTexts.h"

namespace zelvo {

std::string PasteFileStatus(const std::string& source, bool copied) {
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

std::string TrashStatus(const std::string& path, bool trashed) {
  return "移到回收站: " + path + (trashed ? " 成功" : " 失败!");
}

}  // namespace zelvo
