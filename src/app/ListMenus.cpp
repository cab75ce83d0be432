// The keys of the file pane's list and tree and of the other lists, and the context menus of the
// list rows.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include "app/BackgroundWork.h"
#include "app/KeyActions.h"
#include "app/ListTicks.h"
#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/TreeNodes.h"
#include "app/UnitMain.h"
#include "common/Text.h"
#include "fileops/PathParts.h"
#include "platform/Fs.h"
#include "platform/PathSep.h"

namespace zelvo {
namespace {

// The menu texts below are UTF-8 literals, so they are decoded as UTF-8 rather than Latin-1.
QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The icon index of a folder row (drive rows come before it, file rows after it).
constexpr int kFolderIcon = 4;

// A context menu that goes when it closes.
QMenu* NewMenu(QWidget* parent) {
  // WA_DeleteOnClose frees the menu once it closes, so callers pop it up and forget it.
  auto* menu = new QMenu(parent);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  return menu;
}

// An item of `menu` whose action runs inside the window's Guard.
QAction* AddAction(TFormMain& form, QMenu& menu, const char* text, std::function<void()> act) {
  QAction* action = menu.addAction(Text(text));
  // The action is moved into the slot, and the form is captured by reference; each click runs the
  // action inside the form's Guard.
  QObject::connect(action, &QAction::triggered, &form, [&form, act = std::move(act)] { form.Guard(act); });
  return action;
}

// Unchecked cast; only for views whose model is a RowModel.
const RowModel* RowsOf(const QTableView* view) {
  return static_cast<const RowModel*>(view->model());
}

}  // namespace

// The buttons that start or stop file jobs.
std::vector<QWidget*> TFormMain::JobButtons() const {
  return {FileToolButton3, FileToolButton4, BtnFindMaxFile,    btnStop,
          btnFindPicType,  btnBatchRename,  btnDeleteCacheFile};
}

// The job buttons, followed by the tree, the list and three more tool buttons of the file tab.
std::vector<QWidget*> TFormMain::FileTabControls() const {
  std::vector<QWidget*> controls = JobButtons();
  controls.insert(controls.end(), {TreeView1, ListView1, FileToolButton1, FileToolButton2, FileToolButton9});
  return controls;
}

// Gives the row's file or folder path, or an empty string for an out-of-range row or a folder that
// is not absolute. The file list joins the listed folder and the name by plain concatenation.
std::string TFormMain::RowPath(const QTableView* view, int row) const {
  const RowModel* rows = RowsOf(view);
  if (row < 0 || row >= rows->rowCount()) return {};
  const Row& r = rows->At(row);
  if (view == ListView1)
    return fs::IsAbsolute(ListedFolder) ? ListedFolder + FromQ(r.ListedName()) : std::string();
  // Large files: the row was listed under its full path.
  if (view == MaxFilelist) return FromQ(r.listedName);
  // Picture types: a file row holds its path; a folder row stands in the analysed folder.
  constexpr int kPicturePathColumn = 3;
  // Column 3 exists only on file rows of the picture list; rows with fewer columns fall through to
  // the folder case.
  if (r.subItems.size() > kPicturePathColumn) return FromQ(r.subItems[kPicturePathColumn]);
  const std::string folder = FromQ(PicDirectorPath->text());
  // A folder row's path is the analysed folder joined with the row's name and ends in kPathSep.
  return fs::IsAbsolute(folder) ? fs::JoinPath(folder, FromQ(r.ListedName())) + kPathSep : std::string();
}

// Walks every row and keeps the selected ones whose path is not empty, one per line; when none
// remain, the clipboard is left as it was.
void TFormMain::CopySelectedPaths(QTableView* view) {
  QStringList paths;
  for (int row = 0; row < view->model()->rowCount(); ++row) {
    if (!view->selectionModel()->isRowSelected(row, {})) continue;
    const std::string path = RowPath(view, row);
    if (!path.empty()) paths.append(ToQ(path));
  }
  if (!paths.isEmpty()) QGuiApplication::clipboard()->setText(paths.join(QLatin1Char('\n')));
}

// real says the folder is an absolute path, idle that no background work runs; the paste and
// new-folder items need both.
QMenu* TFormMain::FolderMenu(QWidget* parent, const std::string& folder) {
  QMenu* menu = NewMenu(parent);
  auto add = [&](const char* text, std::function<void()> act) {
    return AddAction(*this, *menu, text, std::move(act));
  };
  const bool real = fs::IsAbsolute(folder);
  const bool idle = !BackgroundWorkRunning();
  // Only the tree's menu offers opening the folder, since in the file pane it is already open.
  if (parent == TreeView1) {
    add("打开", [this, folder] { ShowFolder(folder); })->setEnabled(real);
    add("打开所在文件夹", [this, folder] { services_.shell.Open(folder); })->setEnabled(real);
    menu->addSeparator();
  }
  add("粘贴\tCtrl+V", [this, folder] { PasteInto(folder); })->setEnabled(real && idle);
  // The folder is listed first when it is not the one shown. The second test then skips the new
  // folder if the listing did not move to it.
  add("新建文件夹\tCtrl+Shift+N", [this, folder] {
    if (folder != ListedFolder) ShowFolder(folder);
    if (folder == ListedFolder) FileNewFolderClick();
  })->setEnabled(real && idle);
  // Refresh is always enabled: the listed folder, or one that is not absolute, reloads the pane;
  // any other folder is shown instead.
  add("刷新\tF5", [this, folder] {
    if (folder == ListedFolder || !fs::IsAbsolute(folder)) {
      FileToolButton9Click();
    } else {
      ShowFolder(folder);
    }
  });
  return menu;
}

// Returns null when the click is on no row outside the file pane; the caller then shows no menu.
QMenu* TFormMain::RowMenu(QTableView* view, const QPoint& pos) {
  const QModelIndex index = view->indexAt(pos);
  // The empty area of the file pane: what acts on the listed folder itself.
  if (!index.isValid() && view == ListView1) {
    // The empty area holds no row, so the selection is cleared and the menu acts on the listed
    // folder.
    view->clearSelection();
    return FolderMenu(view, ListedFolder);
  }
  if (!index.isValid()) return nullptr;
  QItemSelectionModel* selection = view->selectionModel();
  // A click on an unselected row makes it the only selection; a click inside the selection keeps
  // all of it, so the actions cover every selected row.
  if (!selection->isRowSelected(index.row(), {})) {
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  QMenu* menu = NewMenu(view);
  auto add = [&](const char* text, std::function<void()> act) {
    return AddAction(*this, *menu, text, std::move(act));
  };
  if (view == ListView1) {
    // A persistent index follows the row if the listing changes before the item is chosen, and
    // turns invalid if the row goes.
    const QPersistentModelIndex row(index);
    add("打开\tEnter", [this, row] {
      if (row.isValid()) OpenListRow(row.row());
    });
    // The listed folder is copied when the menu opens, so a later change of folder does not
    // redirect the item.
    add("打开所在文件夹", [this, folder = ListedFolder] {
      services_.shell.Open(folder);
    })->setEnabled(fs::IsAbsolute(ListedFolder));
    add("复制路径", [this] { CopySelectedPaths(ListView1); });
    menu->addSeparator();
    const Row& clicked = RowsOf(view)->At(index.row());
    const bool idle = !BackgroundWorkRunning();
    // Icon indexes below kFolderIcon are drive rows, which cannot be cut or renamed.
    const bool entryRow = clicked.imageIndex >= kFolderIcon;  // not a drive row
    add("剪切\tCtrl+X", [this] { FileCutClick(); })->setEnabled(entryRow);
    add("复制\tCtrl+C", [this] { FileToolButton2Click(); });
    // On a folder row the paste goes into that folder, elsewhere into the listed folder.
    const std::string into = clicked.imageIndex == kFolderIcon && fs::IsAbsolute(ListedFolder)
                                 ? ListedFolder + FromQ(clicked.ListedName()) + kPathSep
                                 : ListedFolder;
    // Enabled only for an absolute target while no background work runs.
    add("粘贴\tCtrl+V", [this, into] { PasteInto(into); })->setEnabled(fs::IsAbsolute(into) && idle);
    add("移到回收站\tDelete", [this] { FileToolButton4Click(); });
    add("删除\tShift+Delete", [this] { DeleteForGoodClick(); });
    menu->addSeparator();
    add("重命名\tF2", [this] { FileRenameClick(); })->setEnabled(entryRow && idle);
    add("新建文件夹\tCtrl+Shift+N", [this] {
      FileNewFolderClick();
    })->setEnabled(fs::IsAbsolute(ListedFolder) && idle);
    return menu;
  }
  // The other lists work on the clicked row's path; an empty path disables the opening and copying
  // items.
  const std::string path = RowPath(view, index.row());
  add("打开文件", [this, path] { services_.shell.Open(path); })->setEnabled(!path.empty());
  add("打开所在文件夹", [this, path] {
    // Trailing separators are removed first, because a folder row's path ends in one.
    services_.shell.Open(FolderPart(WithoutTrailingSeparators(path)));
  })->setEnabled(!path.empty());
  add("复制路径\tCtrl+C", [this, view] { CopySelectedPaths(view); })->setEnabled(!path.empty());
  menu->addSeparator();
  // The ticking actions change the model, so the non-const model is taken here.
  auto* rows = static_cast<RowModel*>(view->model());
  add("勾选选中的行\tSpace", [view, rows] { ToggleSelectedTicks(*view, *rows); });
  add("全部勾选\tCtrl+T", [rows] { rows->SetAllChecked(true); });
  add("全部不勾选\tCtrl+Shift+T", [rows] { rows->SetAllChecked(false); });
  // Only the large-files list offers trash, delete, export and summary.
  if (view == MaxFilelist) {
    menu->addSeparator();
    add("移到回收站\tDelete", [this] { FoundFilesToTrashClick(); });
    add("删除\tShift+Delete", [this] { FoundFilesDeleteClick(); });
    menu->addSeparator();
    add("导出CSV…", [this] { FoundFilesExportClick(); });
    add("按扩展名汇总…", [this] { FoundFilesSummaryClick(); });
  }
  return menu;
}

void TFormMain::ConnectKeysAndMenus() {
  // Wraps a member handler so that the key runs it inside Guard, the same way the menu items run
  // theirs.
  auto guarded = [this](void (TFormMain::*handler)()) {
    return [this, handler] { Guard([&] { (this->*handler)(); }); };
  };
  // Shared by several views below; Return, F2, F5, Delete, Backspace and Space are bound with no
  // modifiers.
  const QKeyCombination altUp(Qt::AltModifier, Qt::Key_Up);
  const QKeyCombination ctrlC(Qt::ControlModifier, Qt::Key_C);
  const QKeyCombination ctrlV(Qt::ControlModifier, Qt::Key_V);
  const QKeyCombination ctrlA(Qt::ControlModifier, Qt::Key_A);
  const QKeyCombination shiftDelete(Qt::ShiftModifier, Qt::Key_Delete);

  const QKeyCombination ctrlX(Qt::ControlModifier, Qt::Key_X);
  const QKeyCombination ctrlShiftN(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_N);

  (new KeyActions(ListView1))
      ->Bind(Qt::Key_Return, guarded(&TFormMain::ListView1DblClick))
      .Bind(Qt::Key_F2, guarded(&TFormMain::FileRenameClick))
      .Bind(ctrlX, guarded(&TFormMain::FileCutClick))
      .Bind(ctrlShiftN, guarded(&TFormMain::FileNewFolderClick))
      .Bind(Qt::Key_Backspace, guarded(&TFormMain::FileToolButton1Click))
      .Bind(altUp, guarded(&TFormMain::FileToolButton1Click))
      .Bind(Qt::Key_F5, guarded(&TFormMain::FileToolButton9Click))
      .Bind(Qt::Key_Delete, guarded(&TFormMain::FileToolButton4Click))
      .Bind(shiftDelete, guarded(&TFormMain::DeleteForGoodClick))
      .Bind(ctrlC, guarded(&TFormMain::FileToolButton2Click))
      .Bind(ctrlV, guarded(&TFormMain::FileToolButton3Click))
      .Bind(ctrlA, [this] { ListView1->selectAll(); });
  (new KeyActions(TreeView1))
      ->Bind(Qt::Key_Return,
             [this] {
               // In the tree, Return only expands or collapses the current node, if there is one.
               if (QTreeWidgetItem* node = TreeView1->currentItem()) node->setExpanded(!node->isExpanded());
             })
      .Bind(Qt::Key_Backspace, guarded(&TFormMain::FileToolButton1Click))
      .Bind(altUp, guarded(&TFormMain::FileToolButton1Click))
      .Bind(Qt::Key_F5, guarded(&TFormMain::FileToolButton9Click))
      .Bind(ctrlV, guarded(&TFormMain::FileToolButton3Click))
      .Bind(ctrlShiftN, guarded(&TFormMain::FileNewFolderClick));
  (new KeyActions(MaxFilelist))
      ->Bind(Qt::Key_Return, guarded(&TFormMain::MaxFilelistDblClick))
      .Bind(ctrlC, [this] { CopySelectedPaths(MaxFilelist); })
      .Bind(Qt::Key_Delete, guarded(&TFormMain::FoundFilesToTrashClick))
      .Bind(shiftDelete, guarded(&TFormMain::FoundFilesDeleteClick));
  (new KeyActions(PicFileListView))
      ->Bind(Qt::Key_Return, guarded(&TFormMain::PicFileListViewDblClick))
      .Bind(ctrlC, [this] { CopySelectedPaths(PicFileListView); });
  // The lists with check boxes: Space ticks (or unticks) the selected rows, Ctrl+T ticks every
  // row, Ctrl+Shift+T none.
  const QKeyCombination ctrlT(Qt::ControlModifier, Qt::Key_T);
  // Space, Ctrl+T and Ctrl+Shift+T go to the two checkbox lists.
  const QKeyCombination ctrlShiftT(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_T);
  // A second filter on each of these two views, besides the one that binds their open, copy and
  // delete keys above.
  for (QTableView* view : {MaxFilelist, PicFileListView}) {
    auto* rows = static_cast<RowModel*>(view->model());
    (new KeyActions(view))
        ->Bind(Qt::Key_Space, [view, rows] { ToggleSelectedTicks(*view, *rows); })
        .Bind(ctrlT, [rows] { rows->SetAllChecked(true); })
        .Bind(ctrlShiftT, [rows] { rows->SetAllChecked(false); });
  }

  // Each list builds its menu on request through RowMenu.
  for (QTableView* view : {ListView1, MaxFilelist, PicFileListView}) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
      // The click position is in the viewport's coordinates, so it is mapped from the viewport to
      // screen coordinates.
      if (QMenu* menu = RowMenu(view, pos)) menu->popup(view->viewport()->mapToGlobal(pos));
    });
  }
  // The tree's menu acts on the folder of the node under the mouse.
  TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // Only nodes whose image index lies from 1 to kFolderSelectedImage get a menu; a click on no
    // node, or on any other node, shows nothing.
    QTreeWidgetItem* node = TreeView1->itemAt(pos);
    if (!node || tree::ImageIndex(node) < 1 || tree::ImageIndex(node) > tree::kFolderSelectedImage) return;
    // Passing the tree as parent adds the open items to FolderMenu.
    FolderMenu(TreeView1, NodeFolder(node))->popup(TreeView1->viewport()->mapToGlobal(pos));
  });
  // Names are edited in place (F2); the edit's end renames the entry, once the editor is closed
  // (the listing made anew then must not pull the model from under the editor still at work).
  ListView1Rows->SetNamesEditable(true);
  // Guard also covers the rename started by the queued signal.
  connect(
      ListView1Rows, &RowModel::NameEdited, this,
      [this](int row, const QString& name) { Guard([&] { ListRowRenamed(row, name); }); },
      Qt::QueuedConnection);
  // Cancelling is not run through Guard.
  connect(btnCancelWork, &QPushButton::clicked, this, [] { StopBackgroundWork(); });
}

}  // namespace zelvo
