// Renaming a row of the file pane in place (F2, 重命名) and making a new folder in the listed
// folder (Ctrl+Shift+N, 新建文件夹).
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <exception>
#include <stdexcept>

#include "app/BackgroundWork.h"
#include "app/Logging.h"
#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitMain.h"
#include "fileops/RenameEntry.h"
#include "fileops/form/SelectedRowsForm.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

QString Quoted(const std::string& name) {
  return QString::fromUtf8("“") + ToQ(name) + QString::fromUtf8("”");
}

// Why a typed name is refused, in the user's words.
QString NameProblemText(NameProblem problem) {
  // Each refusal maps to one sentence. None falls through the switch and gives "", since a name
  // without a problem has nothing to explain.
  switch (problem) {
    case NameProblem::Empty:
      return QString::fromUtf8("名称不能为空。");
    case NameProblem::DotName:
      return QString::fromUtf8("名称不能是“.”或“..”。");
    case NameProblem::Separator:
      return QString::fromUtf8("名称不能包含路径分隔符（/ 或 \\）。");
    case NameProblem::Forbidden:
      return QString::fromUtf8("名称不能包含下列字符：\\ / : * ? \" < > |");
    case NameProblem::None:
      break;
  }
  return {};
}

// The text of a rename that did not happen, or "" when it did.
QString RenameFailureText(const EntryChangeResult& r, const std::string& name, const std::string& newName) {
  // Every failure starts with the same head naming the old and the typed name, so the status line
  // and the error box read alike for each outcome.
  const QString head = QString::fromUtf8("无法将%1重命名为%2：").arg(Quoted(name), Quoted(newName));
  switch (r.outcome) {
    case EntryChange::Done:
      return {};
    case EntryChange::BadName:
      return head + NameProblemText(r.problem);
    case EntryChange::NameTaken:
      return head + QString::fromUtf8("该文件夹中已有同名的文件或文件夹，原有项目保持不变。");
    case EntryChange::Changed:
      return head + QString::fromUtf8("它在列出之后已被改动、移走或替换，没有重命名任何项目。请刷新后重试。");
    case EntryChange::Failed:
      break;
  }
  // Failed, and any outcome the switch does not name, ends here with the system's text for
  // r.error.
  return head + QString::fromUtf8("系统拒绝了此操作（%1）。").arg(ToQ(fs::ErrorText(r.error)));
}

}  // namespace

// Matches on ListedName, the name as listed, and not on the caption; the first match becomes the
// one selected and current row and is scrolled into view. A name not listed leaves the selection
// as it was.
void TFormMain::SelectListedName(const QString& name) {
  for (int i = 0; i < ListView1Rows->rowCount(); ++i) {
    if (ListView1Rows->At(i).ListedName() != name) continue;
    const QModelIndex index = ListView1Rows->index(i, 0);
    ListView1->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(index);
    return;
  }
}

void TFormMain::FileRenameClick() {
  if (BackgroundWorkRunning() || !fs::IsAbsolute(ListedFolder)) return;
  QModelIndex current = ListView1->currentIndex();
  // The row renamed is the current row when it is also selected; otherwise it is the first
  // selected row, and with nothing selected the click does nothing.
  if (!current.isValid() || !ListView1->selectionModel()->isRowSelected(current.row(), {})) {
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    if (selected.isEmpty()) return;
    current = selected.first();
  }
  const Row& row = ListView1Rows->At(current.row());
  // Only file and folder rows can be renamed.
  if (!IsFileRow(row.imageIndex) && !IsFolderRow(row.imageIndex)) return;
  // What is renamed is the entry seen now: one swapped in before the edit ends is left alone.
  PendingRename pending;
  pending.folder = ListedFolder;
  pending.name = FromQ(row.ListedName());
  // SeeEntry stores what the entry is now in pending.seen; when that fails, the entry has left the
  // folder and no editor opens.
  if (!SeeEntry(pending.folder, pending.name, pending.seen)) {
    ZhuanTai->setText(QString::fromUtf8("无法重命名%1：它已不在此文件夹中。").arg(Quoted(pending.name)));
    return;
  }
  // Renaming is stored before the editor opens, so that ListRowRenamed finds it when the edit is
  // committed.
  Renaming = std::move(pending);
  ListView1->setFocus();
  ListView1->edit(ListView1Rows->index(current.row(), 0));
}

void TFormMain::ListRowRenamed(int row, const QString& typed) {
  if (!Renaming) return;
  // The pending rename is taken and cleared before the rename runs, so a later commit without a
  // new FileRenameClick is ignored.
  const PendingRename pending = std::move(*Renaming);
  Renaming.reset();
  (void)row;
  const std::string newName = FromQ(typed);
  // The seen state lets RenameEntry act only on the entry that was there when the edit began.
  const EntryChangeResult result = RenameEntry(pending.folder, pending.seen, pending.name, newName);
  const QString failure = RenameFailureText(result, pending.name, newName);
  if (!failure.isEmpty()) {
    qCDebug(lcFileOps, "renaming '%s' in '%s' to '%s' did not happen", pending.name.c_str(),
            pending.folder.c_str(), newName.c_str());
    ZhuanTai->setText(failure);
    ShowErrorBox(std::runtime_error(FromQ(failure)));
    ListView1->setFocus();
    return;
  }
  // A rename that ends with the old name changes nothing on screen, so nothing is refreshed or
  // reported.
  if (result.name == pending.name) return;
  // The list is refreshed and the new name selected only while the same folder is still listed.
  if (pending.folder == ListedFolder) {
    FileToolButton9Click();
    SelectListedName(ToQ(result.name));
  }
  ZhuanTai->setText(QString::fromUtf8("已将%1重命名为%2").arg(Quoted(pending.name), Quoted(result.name)));
  ListView1->setFocus();
}

void TFormMain::FileNewFolderClick() {
  if (BackgroundWorkRunning()) return;
  if (!fs::IsAbsolute(ListedFolder)) {
    ZhuanTai->setText(QString::fromUtf8("新建文件夹: 请先打开要在其中新建文件夹的文件夹"));
    return;
  }
  const std::string folder = ListedFolder;
  const EntryChangeResult made = MakeNewFolder(folder);
  // NameTaken here means that every name MakeNewFolder could use is already taken.
  if (made.outcome != EntryChange::Done) {
    const QString text =
        made.outcome == EntryChange::NameTaken
            ? QString::fromUtf8("无法在“%1”中新建文件夹：可用的名称都已被占用。").arg(ToQ(folder))
            : QString::fromUtf8("无法在“%1”中新建文件夹：系统拒绝了此操作（%2）。")
                  .arg(ToQ(folder), ToQ(fs::ErrorText(made.error)));
    ZhuanTai->setText(text);
    ShowErrorBox(std::runtime_error(FromQ(text)));
    return;
  }
  FileToolButton9Click();
  // The refresh may have listed another folder, where the new folder is not a row, so selecting
  // and editing are skipped.
  if (ListedFolder != folder) return;
  SelectListedName(ToQ(made.name));
  ZhuanTai->setText(QString::fromUtf8("已新建文件夹%1").arg(Quoted(made.name)));
  // Its name opens for editing at once.
  FileRenameClick();
}

}  // namespace zelvo
