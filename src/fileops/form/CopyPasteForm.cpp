#include <QLabel>

#include "app/Logging.h"
#include "app/UnitMain.h"
#include "fileops/PasteEntry.h"
#include "fileops/PathParts.h"
#include "fileops/StatusTexts.h"
#include "fileops/form/SelectedRowsForm.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

void SetStatus(QLabel* label, const std::string& text) {
  label->setText(QString::fromStdString(text));
}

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
      try {
        const PasteEntryResult result = PasteEntry(*it, targetFolder);
        if (!result.status.empty()) SetStatus(ZhuanTai, result.status);
      } catch (const std::exception& e) {
        // An error while one entry is handled ends that entry only.
        qCDebug(lcFileOps, "paste: the entry '%s' ended with an error: %s", it->c_str(), e.what());
      }
    }
    FileToolButton9Click();
  } catch (const std::exception& e) {
    qCDebug(lcFileOps, "paste ended with an error (shown as the paste failure status): %s", e.what());
    SetStatus(ZhuanTai, PasteFailedStatus(CopyList));
  }
}

}  // namespace zelvo
