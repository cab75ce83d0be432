#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <exception>

#include "app/BackgroundWork.h"
#include "app/FailureWords.h"
#include "app/Logging.h"
#include "app/QtGlue.h"
#include "app/UnitMain.h"
#include "app/WorkControls.h"
#include "fileops/FailureTexts.h"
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

// The totals of a paste where they are cheap to know: the number and sizes of the files among
// the entries, when no folder is among them (a folder's totals would take a walk of its own).
void SetPasteTotals(WindowProgress& progress, const std::vector<std::string>& entries) {
  uint64_t bytes = 0;
  for (const std::string& entry : entries) {
    if (entry.empty() || entry.back() == kPathSep) return;
    fs::EntryInfo info;
    if (fs::Stat(entry, info, true) && !info.IsDirectory()) bytes += info.size;
  }
  progress.SetTotals(entries.size(), bytes);
}

}  // namespace

void TFormMain::FileToolButton2Click() {
  const std::vector<SelectedRow> selected = SelectedRows(*ListView1, *ListView1Rows);
  if (selected.empty()) return;
  ZhuanTai->setText(QString());
  // Entries are whole paths: with no folder listed nothing could name a real place.
  if (!fs::IsAbsolute(ListedFolder)) return;
  // A clipboard: each copy replaces what the copy before it chose.
  std::string copied;
  for (const SelectedRow& row : selected) {
    // The list holds one entry per line: a name with a line break in it cannot be an entry.
    if (row.name.find_first_of("\r\n") != std::string::npos) continue;
    if (IsFileRow(row.imageIndex)) {
      copied += ListedFolder + row.name + CopyListSeparator;
    } else if (IsFolderRow(row.imageIndex)) {
      copied += ListedFolder + row.name + kPathSep + CopyListSeparator;
    }
  }
  CopyList = std::move(copied);
}

void TFormMain::FileToolButton3Click() {
  if (LocalListing == 0) return;
  // Nothing is ever resolved against the process's current directory.
  if (!fs::IsAbsolute(ListedFolder)) {
    SetStatus(ZhuanTai, kPasteNeedsFolder);
    return;
  }
  if (BackgroundWorkRunning()) return;  // one long operation at a time
  const std::string targetFolder = ListedFolder;
  std::vector<std::string> failures;  // why each entry that was not pasted completely failed
  try {
    const std::vector<std::string> lines = SplitCopyList(CopyList);
    // The entries of the latest copy are pasted first.
    const std::vector<std::string> entries(lines.rbegin(), lines.rend());
    WindowProgress progress;
    SetPasteTotals(progress, entries);
    std::vector<PasteEntryResult> results;
    results.reserve(entries.size());
    // The progress takes the status line while the work runs; the outcome texts follow it.
    const QString before = ZhuanTai->text();
    {
      BusyScope busy(this, FileTabControls(), btnCancelWork);
      RunInBackground(
          progress,
          [&] {
            for (const std::string& entry : entries) {
              if (progress.StopRequested()) break;
              try {
                results.push_back(PasteEntry(entry, targetFolder, &progress));
              } catch (const std::exception& e) {
                // An error while one entry is handled ends that entry only.
                qCDebug(lcFileOps, "paste: the entry '%s' ended with an error: %s", entry.c_str(), e.what());
                results.push_back({});
                failures.push_back(
                    UnexpectedWords("把“" + entry + "”粘贴到“" + targetFolder + "”", e.what()));
              }
            }
          },
          [&](const WorkSnapshot& s) {
            ShowWorkProgress(Gauge1, ZhuanTai, QString::fromUtf8("正在粘贴"), s);
          });
    }
    ZhuanTai->setText(before);
    for (const PasteEntryResult& result : results) {
      if (!result.status.empty()) SetStatus(ZhuanTai, result.status);
      if (result.handled && !result.ok && !result.stopped && !result.failure.empty())
        failures.push_back(FailureWords(result.failure));
    }
    FileToolButton9Click();
    if (progress.StopRequested()) {
      std::size_t done = 0;
      std::string partlyFilled;  // a stopped folder keeps what was copied into it
      for (const PasteEntryResult& result : results) {
        if (result.ok) ++done;
        if (result.stopped && !result.target.empty()) partlyFilled = result.target;
      }
      SetStatus(ZhuanTai, PasteStoppedStatus(done, entries.size() - done, partlyFilled));
    }
  } catch (const std::exception& e) {
    qCDebug(lcFileOps, "paste ended with an error (shown as the paste failure status): %s", e.what());
    SetStatus(ZhuanTai, PasteFailedStatus(CopyList));
  }
  // The status line keeps its text; the reasons go into one error box.
  if (!failures.empty()) services_.dialogs.ShowError(FailureSummary(failures), kApplicationTitle);
}

}  // namespace zelvo
