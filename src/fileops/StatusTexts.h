#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The outcome texts of paste and delete, as the file-manager tab's status line shows them (and
// zelvo-cli prints them).
namespace zelvo {

// The question asked before a delete, and its caption.
inline constexpr char kDeleteQuestion[] = "你确认要删除选中文件或文件夹吗？";
inline constexpr char kDeleteCaption[] = "警告";

// Shown instead of pasting while no folder is listed (the drive list is shown).
inline constexpr char kPasteNeedsFolder[] = "粘贴: 请先打开要粘贴到的文件夹";

// "粘贴文件: "<source>" 成功!" or "... 失败!".
std::string PasteFileStatus(const std::string& source, bool copied);
// A folder refused because the target lies inside it: "粘贴: <entry> 错误!".
std::string PasteRefusedStatus(const std::string& entry);
// A link inside a pasted folder that the platform would not recreate.
std::string PasteLinkSkippedStatus(const std::string& link);
// The paste as a whole failed: "粘贴: "<copy list>" 错误!".
std::string PasteFailedStatus(const std::string& copyList);

// "删除文件: <path> 成功 " or "删除文件: <path> 失败!".
std::string DeleteFileStatus(const std::string& path, bool gone);
// "删除文件夹:<path> 成功! " or "删除文件夹:<path>" 失败!" (with its lone double quote).
std::string DeleteFolderStatus(const std::string& path, bool gone);
// A folder that is not gone but lost `removed` of its entries: "删除文件夹:<path> 只删除了一部分
// (已删除 N 项)，其余保持原样!".
std::string DeletePartlyStatus(const std::string& path, uint64_t removed);
// After a delete was cancelled: how many selected items went and how many stayed, and the folder
// that the stop left partly deleted with the number of its entries that went ("" when none).
std::string DeleteStoppedStatus(std::size_t deleted, std::size_t notDeleted, const std::string& partlyFolder,
                                uint64_t partlyRemoved);
// After a paste was cancelled: how many entries were pasted and how many not, and the folder that
// the stop left partly filled ("" when none).
std::string PasteStoppedStatus(std::size_t done, std::size_t notDone, const std::string& partlyFilled);

// "移到回收站: <path> 成功" or "移到回收站: <path> 失败!".
std::string TrashStatus(const std::string& path, bool trashed);

}  // namespace zelvo
