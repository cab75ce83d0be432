// Copy, cut and paste of the file pane: the copy list, the system clipboard both ways, and the
// paste that copies or (after a cut) moves the entries into a folder.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <atomic>
#include <exception>

#include "app/BackgroundWork.h"
#include "app/FailureWords.h"
#include "app/Logging.h"
#include "app/QtGlue.h"
#include "app/UnitMain.h"
#include "app/WorkControls.h"
#include "cache/FolderTally.h"
#include "common/Text.h"
#include "fileops/FailureTexts.h"
#include "fileops/MoveEntry.h"
#include "fileops/PasteEntry.h"
#include "fileops/PathParts.h"
#include "fileops/StatusTexts.h"
#include "fileops/form/SelectedRowsForm.h"
#include "fileops/form/SystemClipboard.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

void SetStatus(QLabel* label, const std::string& text) {
  label->setText(QString::fromStdString(text));
}

bool IsDriveRow(int imageIndex) {
  return imageIndex >= 0 && imageIndex <= 3;
}

// Hears only whether to stop: a count before the work must not count as the work's progress.
class StopOnly final : public Progress {
 public:
  explicit StopOnly(const Progress& progress) : progress_(progress) {}
  bool StopRequested() const override { return progress_.StopRequested(); }

 private:
  const Progress& progress_;
};

// The bytes a paste of `entries` into `targetFolder` will copy: the files' sizes and the folders'
// trees, counted before the work starts. A move within one file system is a rename and copies
// nothing, so its entries are not counted.
uint64_t PasteBytes(const std::vector<std::string>& entries, const std::string& targetFolder, bool move,
                    const Progress& progress) {
  fs::FileId target;
  const bool targetKnown = fs::GetFileId(targetFolder, target);
  StopOnly stopOnly(progress);
  uint64_t bytes = 0;
  for (const std::string& entry : entries) {
    if (progress.StopRequested()) break;
    const std::string path = WithoutTrailingSeparators(entry);
    fs::FileId id;
    if (move && targetKnown && fs::GetFileId(path, id) && id.volume == target.volume) continue;
    if (!entry.empty() && entry.back() == kPathSep) {
      bytes += TallyFolder(path, &stopOnly).bytes;
    } else {
      fs::EntryInfo info;
      if (fs::Stat(path, info, true) && !info.IsDirectory()) bytes += info.size;
    }
  }
  return bytes;
}

QString Quoted(const std::string& path) {
  return QString::fromUtf8("“") + ToQ(path) + QString::fromUtf8("”");
}

// Why an entry of a move is not moved, in the user's words ("" when it was).
QString MoveFailureText(const MoveResult& r, const std::string& entry, const std::string& folder) {
  const QString head =
      QString::fromUtf8("移动%1到%2").arg(Quoted(WithoutTrailingSeparators(entry)), Quoted(folder));
  const QString system = ToQ(fs::ErrorText(r.error));
  switch (r.outcome) {
    case MoveOutcome::Moved:
    case MoveOutcome::Stopped:
      return {};
    case MoveOutcome::Missing:
      return head + QString::fromUtf8("未进行：它已不存在，或已不是剪切时的那种项目。");
    case MoveOutcome::SameFolder:
      return head + QString::fromUtf8("未进行：它已在该文件夹中。");
    case MoveOutcome::IntoItself:
      return head + QString::fromUtf8("被拒绝：目标文件夹就是它本身或位于它里面。");
    case MoveOutcome::NameTaken:
      return head + QString::fromUtf8("被拒绝：目标文件夹中已有同名的项目，没有覆盖任何内容。");
    case MoveOutcome::Changed:
      return head + QString::fromUtf8("未进行：它在剪切之后已被改动或替换。");
    case MoveOutcome::CopyFailed:
      return head +
             (r.copyLeft
                  ? QString::fromUtf8("失败：复制没有完成（%1），源保持原样；目标中留下了未完成的副本%2。")
                        .arg(r.error ? system : ToQ(r.reason), Quoted(r.target))
                  : QString::fromUtf8("失败：复制没有完成（%1），源保持原样。")
                        .arg(r.error ? system : ToQ(r.reason)));
    case MoveOutcome::SourceKept:
      return head +
             QString::fromUtf8("未完成：已完整复制到目标，但源没能全部删除（%1）。").arg(ToQ(r.reason));
    case MoveOutcome::Failed:
      break;
  }
  return head + QString::fromUtf8("失败：%1").arg(system);
}

}  // namespace

void TFormMain::CollectRows(bool cut) {
  const std::vector<SelectedRow> selected = SelectedRows(*ListView1, *ListView1Rows);
  if (selected.empty()) return;
  // A drive row is no entry that could be copied or moved: refused before anything else.
  for (const SelectedRow& row : selected) {
    if (IsDriveRow(row.imageIndex)) {
      ZhuanTai->setText(
          cut ? QString::fromUtf8("剪切: 驱动器不能剪切，请打开驱动器后选择其中的文件或文件夹")
              : QString::fromUtf8("复制: 驱动器不能复制，请打开驱动器后选择其中的文件或文件夹"));
      return;
    }
  }
  ZhuanTai->setText(QString());
  // Entries are whole paths: with no folder listed nothing could name a real place.
  if (!fs::IsAbsolute(ListedFolder)) return;
  // A clipboard: each copy replaces what the copy before it chose.
  std::string copied;
  std::size_t count = 0;
  for (const SelectedRow& row : selected) {
    // The list holds one entry per line: a name with a line break in it cannot be an entry.
    if (row.name.find_first_of("\r\n") != std::string::npos) continue;
    if (IsFileRow(row.imageIndex)) {
      copied += ListedFolder + row.name + CopyListSeparator;
      ++count;
    } else if (IsFolderRow(row.imageIndex)) {
      copied += ListedFolder + row.name + kPathSep + CopyListSeparator;
      ++count;
    }
  }
  CopyList = std::move(copied);
  CopyIsCut = cut && count > 0;
  PublishCopyList(CopyIsCut);
  if (count > 0)
    ZhuanTai->setText(cut ? QString::fromUtf8("已剪切 %1 项，粘贴时将移动它们").arg(count)
                          : QString::fromUtf8("已复制 %1 项").arg(count));
}

void TFormMain::PublishCopyList(bool cut) {
  const std::vector<std::string> entries = SplitCopyList(CopyList);
  if (entries.empty()) return;
  try {
    QGuiApplication::clipboard()->setMimeData(FilesMimeData(entries, cut));
  } catch (const std::exception& e) {
    qCDebug(lcFileOps, "putting the copied files on the system clipboard failed: %s", e.what());
  }
}

void TFormMain::FileToolButton2Click() {
  CollectRows(false);
}

void TFormMain::FileCutClick() {
  CollectRows(true);
}

void TFormMain::FileToolButton3Click() {
  if (LocalListing == 0) return;
  PasteInto(ListedFolder);
}

void TFormMain::PasteInto(const std::string& targetFolder) {
  // Nothing is ever resolved against the process's current directory.
  if (!fs::IsAbsolute(targetFolder)) {
    SetStatus(ZhuanTai, kPasteNeedsFolder);
    return;
  }
  if (BackgroundWorkRunning()) return;  // one long operation at a time
  // Files that another program put on the clipboard come before the copy list.
  std::vector<std::string> entries;
  bool move = CopyIsCut;
  bool fromOutside = false;
  if (const auto outside = ReadClipboardFiles(QGuiApplication::clipboard()->mimeData());
      outside && !outside->ours) {
    entries = outside->entries;
    move = outside->cut;
    fromOutside = true;
  } else {
    const std::vector<std::string> lines = SplitCopyList(CopyList);
    // The entries of the latest copy are pasted first.
    entries.assign(lines.rbegin(), lines.rend());
  }
  std::vector<std::string> failures;  // why each entry that was not pasted completely failed
  std::size_t moved = 0;
  try {
    WindowProgress progress;
    std::vector<PasteEntryResult> results;
    std::vector<MoveResult> moves;
    results.reserve(entries.size());
    std::atomic<std::size_t> at{0};    // the entry under way, from 1
    std::atomic<bool> counting{true};  // the totals are being counted
    // The progress takes the status line while the work runs; the outcome texts follow it.
    const QString before = ZhuanTai->text();
    const QString doing = move ? QString::fromUtf8("正在移动") : QString::fromUtf8("正在粘贴");
    {
      BusyScope busy(this, FileTabControls(), btnCancelWork);
      RunInBackground(
          progress,
          [&] {
            // Files alone: each is one item of the copy. A folder's entries are not counted.
            bool filesOnly = true;
            for (const std::string& entry : entries)
              filesOnly = filesOnly && !entry.empty() && entry.back() != kPathSep;
            progress.SetTotals(filesOnly ? entries.size() : 0,
                               PasteBytes(entries, targetFolder, move, progress));
            counting = false;
            for (const std::string& entry : entries) {
              if (progress.StopRequested()) break;
              ++at;
              try {
                if (move) {
                  moves.push_back(MoveEntry(entry, targetFolder, &progress));
                } else {
                  results.push_back(PasteEntry(entry, targetFolder, &progress));
                }
              } catch (const std::exception& e) {
                // An error while one entry is handled ends that entry only.
                qCDebug(lcFileOps, "paste: the entry '%s' ended with an error: %s", entry.c_str(), e.what());
                if (move) {
                  MoveResult failed;
                  failed.outcome = MoveOutcome::Failed;
                  failed.reason = e.what();
                  moves.push_back(failed);
                } else {
                  results.push_back({});
                }
                failures.push_back(
                    UnexpectedWords("把“" + entry + "”粘贴到“" + targetFolder + "”", e.what()));
              }
            }
          },
          [&](const WorkSnapshot& s) {
            if (counting) {
              ZhuanTai->setText(doing + QString::fromUtf8("：正在统计要复制的内容…"));
              return;
            }
            ShowWorkProgress(Gauge1, ZhuanTai,
                             doing + QString::fromUtf8("（第 %1/%2 项）").arg(at.load()).arg(entries.size()),
                             s);
          });
    }
    ZhuanTai->setText(before);
    for (const PasteEntryResult& result : results) {
      if (!result.status.empty()) SetStatus(ZhuanTai, result.status);
      if (result.handled && !result.ok && !result.stopped && !result.failure.empty())
        failures.push_back(FailureWords(result.failure));
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
      if (moves[i].outcome == MoveOutcome::Moved) ++moved;
      const QString why = MoveFailureText(moves[i], entries[i], targetFolder);
      if (!why.isEmpty()) failures.push_back(FromQ(why));
    }
    FileToolButton9Click();
    if (progress.StopRequested()) {
      if (move) {
        ZhuanTai->setText(QString::fromUtf8("移动已取消：已移动 %1 项，未移动 %2 项；未移动的项目保持原样。")
                              .arg(moved)
                              .arg(entries.size() - moved));
      } else {
        std::size_t done = 0;
        std::string partlyFilled;  // a stopped folder keeps what was copied into it
        for (const PasteEntryResult& result : results) {
          if (result.ok) ++done;
          if (result.stopped && !result.target.empty()) partlyFilled = result.target;
        }
        SetStatus(ZhuanTai, PasteStoppedStatus(done, entries.size() - done, partlyFilled));
      }
    } else if (move) {
      ZhuanTai->setText(
          QString::fromUtf8("移动完成：已移动 %1 项，未移动 %2 项").arg(moved).arg(entries.size() - moved));
    }
    // A cut is pasted once: after every entry moved, nothing is left to paste.
    if (move && moved == entries.size()) {
      if (fromOutside) {
        QGuiApplication::clipboard()->clear();
      } else {
        CopyList.clear();
        CopyIsCut = false;
        if (const auto own = ReadClipboardFiles(QGuiApplication::clipboard()->mimeData()); own && own->ours)
          QGuiApplication::clipboard()->clear();
      }
    }
  } catch (const std::exception& e) {
    qCDebug(lcFileOps, "paste ended with an error (shown as the paste failure status): %s", e.what());
    SetStatus(ZhuanTai, PasteFailedStatus(CopyList));
  }
  // The status line keeps its text; the reasons go into one error box.
  if (!failures.empty()) services_.dialogs.ShowError(FailureSummary(failures), kApplicationTitle);
}

}  // namespace zelvo
