#include <QLabel>

#include "app/UnitMain.h"
#include "fileops/FileCopy.h"
#include "fileops/FolderCopy.h"
#include "fileops/PathParts.h"
#include "fileops/SelectedRowsForm.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

void SetStatus(QLabel* label, const std::string& text) {
  label->setText(QString::fromStdString(text));
}

// Shown instead of pasting while no folder is listed (the drive list is shown).
constexpr char kPasteNeedsFolder[] = "粘贴: 请先打开要粘贴到的文件夹";

}  // namespace

void TFormMain::FileToolButton2Click() {
  const std::vector<SelectedRow> selected = SelectedRows(*ListView1, *ListView1Rows);
  if (selected.empty()) return;
  ZhuanTai->setText(QString());
  // Entries are whole paths: with no folder listed nothing could name a real place.
  if (!fs::IsAbsolute(ListedFolder)) return;
  for (const SelectedRow& row : selected) {
    // The list holds one entry per line: a name with a line break in it cannot be an entry.
    if (row.name.find_first_of("\r\n") != std::string::npos) continue;
    if (IsFileRow(row.imageIndex)) {
      CopyList += ListedFolder + row.name + CopyListSeparator;
    } else if (IsFolderRow(row.imageIndex)) {
      CopyList += ListedFolder + row.name + kPathSep + CopyListSeparator;
    }
  }
}

void TFormMain::FileToolButton3Click() {
  if (LocalListing == 0) return;
  // Nothing is ever resolved against the process's current directory.
  if (!fs::IsAbsolute(ListedFolder)) {
    SetStatus(ZhuanTai, kPasteNeedsFolder);
    return;
  }
  const std::string targetFolder = ListedFolder;
  try {
    const std::vector<std::string> lines = SplitCopyList(CopyList);
    // The entries of the latest copy are pasted first.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      const std::string& line = *it;
      try {
        if (!fs::IsAbsolute(line)) continue;
        if (line.back() == kPathSep) {
          const FolderPasteResult result = PasteFolder(line, targetFolder);
          if (result.status == FolderPasteStatus::IntoItself) {
            SetStatus(ZhuanTai, "粘贴: \"" + line + "\" 错误!");
          } else if (!result.report.skippedLinks.empty()) {
            SetStatus(ZhuanTai, "粘贴: \"" + result.report.skippedLinks.front() + "\" 是链接，未能复制!");
          }
        } else {
          if (!fs::IsFile(line)) continue;
          CopySingleFile(line, fs::JoinPath(targetFolder, NamePart(line)));
        }
      } catch (const std::exception&) {
        // An error while one entry is handled ends that entry only.
      }
    }
    FileToolButton9Click();
  } catch (const std::exception&) {
    SetStatus(ZhuanTai, "粘贴: \"" + CopyList + "\" 错误!");
  }
}

// Copies the file Source under the name Target, or, when a file of that name exists (or appears
// meanwhile), under the next free 复件(N) name of Target's series; writes the outcome.
bool TFormMain::CopySingleFile(const std::string& Source, const std::string& Target) {
  const FileCopyResult result = CopyFileToFreeName(Source, Target);
  SetStatus(ZhuanTai, "粘贴文件: \"" + Source + "\"" + (result.copied ? " 成功!" : " 失败!"));
  return result.copied;
}

}  // namespace zelvo
