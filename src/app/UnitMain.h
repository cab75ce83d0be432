#pragma once

#include <QWidget>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HotKeySpy.h"
#include "app/Services.h"
#include "common/EntryRecord.h"
#include "fileops/RenameEntry.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelvo {

class CacheTab;
class RowModel;
struct PictureScan;
struct DoomedEntry;
struct WorkSnapshot;
class THotKeySpy;
class SidePanel;
class AboutView;

// The application title; also the caption of the error box.
inline constexpr char kApplicationTitle[] = "Zelvo文件管理辅助V1.0";
// The main window's caption (differs from the title in "电脑").
inline constexpr char kWindowCaption[] = "Zelvo电脑文件管理辅助V1.0";

// The one main window: its five tabs with every control, the state that the handlers share, and
// the handlers themselves. The handlers of each tab are defined in the folder of the subsystem
// that owns them (the *Form.cpp files); this header declares them all.
class TFormMain : public QWidget, public HotKeyOwner {
  Q_OBJECT

 public:
  explicit TFormMain(Services services, QWidget* parent = nullptr);
  ~TFormMain() override;

  // ---- Handlers (the event table) ----
  void FormShow();            // window shown (first show only)
  void PageControl1Change();  // active tab changed
  void spSkinButton3Click();  // About: maker's home page

  void TreeView1Change(QTreeWidgetItem* Node);  // selected node changed; also the refresh
  void ListView1DblClick();
  void FileToolButton1Click();  // up
  void FileToolButton9Click();  // refresh
  void FileToolButton2Click();  // copy
  void FileToolButton3Click();  // paste
  void FileToolButton4Click();  // delete: to the trash
  void DeleteForGoodClick();    // Shift+Delete: delete for good
  void FileCutClick();          // Ctrl+X, 剪切: a paste then moves the rows' entries
  void FileRenameClick();       // F2, 重命名: the current row's name opens for editing in place
  void FileNewFolderClick();    // Ctrl+Shift+N, 新建文件夹
  // Pastes the copy list (or the files another program put on the clipboard) into `folder`: the
  // listed folder, or the folder of a folder row.
  void PasteInto(const std::string& folder);

  void BtnFindMaxFileClick();
  void btnStopClick();
  void spSkinButton1Click();  // large files: open the folder
  void MaxFilelistDblClick();
  void FoundFilesToTrashClick();  // large files: the ticked (or selected) rows to the trash
  void FoundFilesDeleteClick();   // large files: the same, deleted for good
  void FoundFilesExportClick();   // large files: 导出CSV…
  void FoundFilesSummaryClick();  // large files: the found files per extension

  void btnFindPicTypeClick();
  void spSkinButton2Click();  // pictures: open the file or folder
  void PicFileListViewDblClick();
  void btnBatchRenameClick();
  void PicCancelClick();

  void btnOpenFileClick();
  void btnDeleteCacheFileClick();
  void btnCacheCancelClick();   // also Esc on the cache tab
  void btnCacheRefreshClick();  // also F5 on the cache tab
  // Finds every browser cache folder for the list of the cache tab and starts counting them
  // (FormShow).
  void FindBrowserCachesForTab();

  // Starts the window on `folder` (`zelvo FOLDER`): the tree expanded down to it, its rows
  // listed. A folder that is not there lists the deepest part of its path that is.
  void ShowFolder(const std::string& folder);

  // The context menu of the list rows at `pos` (in `view`'s viewport), not yet shown; a row there
  // that is not selected becomes the only selected row first. Null where no row is.
  QMenu* RowMenu(QTableView* view, const QPoint& pos);
  // The folder a drive or folder node of the tree stands for, ending in the separator.
  std::string NodeFolder(const QTreeWidgetItem* node) const;
  // The menu of the file pane's empty area and of a tree node.
  QMenu* FolderMenu(QWidget* parent, const std::string& folder);
  // Opens list row `row` of the file pane as a double click does.
  void OpenListRow(int row);
  // Places the paths of the selected rows of `view` on the system clipboard, one per line.
  void CopySelectedPaths(QTableView* view);

  // The buttons that start or stop long work in any tab ("停止查找" among them): while one job
  // runs, those of the other tabs are greyed (BusyScope, JobScope).
  std::vector<QWidget*> JobButtons() const;

  // ---- Methods of the window used by the handlers ----
  // Drive tree.
  bool DiskInDrive(const std::string& drive);
  void GetDrivernum(std::vector<std::string>& entries);
  void GetComputer();
  // Large file search and the two search edits.
  void NormalizeSearchPaths();

  // Shows an error that escaped a handler in the application error box: the message with a
  // "." appended when its last byte sorts after ".", the application title as caption.
  void ShowErrorBox(const std::exception& error);

  // Runs a handler; an exception that escapes it goes to the error box and the program goes on.
  template <class F>
  void Guard(F&& handler) {
    try {
      handler();
    } catch (const std::exception& e) {
      ShowErrorBox(e);
    }
  }

  // ---- Controls (objectName = the name below) ----
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* spSkinTabSheet1 = nullptr;
  QWidget* spSkinTabSheet2 = nullptr;
  QWidget* spSkinTabSheet3 = nullptr;
  QWidget* spSkinTabSheet4 = nullptr;

  // Tab 1, file manager.
  SidePanel* ExPanel1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* Panel300 = nullptr;
  QWidget* ControlBar2 = nullptr;
  QWidget* Panel19 = nullptr;
  QToolButton* FileToolButton1 = nullptr;
  QToolButton* FileToolButton2 = nullptr;
  QToolButton* FileToolButton3 = nullptr;
  QToolButton* FileToolButton4 = nullptr;
  QToolButton* FileToolButton9 = nullptr;
  QWidget* GroupBox5 = nullptr;
  QTableView* ListView1 = nullptr;
  RowModel* ListView1Rows = nullptr;
  QWidget* Panel130 = nullptr;
  QProgressBar* Gauge1 = nullptr;
  QLabel* ZhuanTai = nullptr;
  QPushButton* btnCancelWork = nullptr;  // shown while a paste, delete or listing runs
  QLabel* SXxianshi = nullptr;

  // Tab 2, large files.
  QWidget* Lgxxtool = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* edtMaxMB = nullptr;
  QLabel* LabelExclude = nullptr;
  QLineEdit* edtExclude = nullptr;  // names left out of the search, separated by ";"
  QLabel* Label2 = nullptr;
  QLineEdit* EditFilePath = nullptr;
  QPushButton* BtnFindMaxFile = nullptr;
  QPushButton* btnStop = nullptr;
  QPushButton* spSkinButton1 = nullptr;
  QTableView* MaxFilelist = nullptr;
  RowModel* MaxFilelistRows = nullptr;
  QWidget* spSkinPanel1 = nullptr;
  QProgressBar* Gauge2 = nullptr;

  // Tab 3, picture types.
  QWidget* spSkinPanel2 = nullptr;
  QLabel* spSkinStdLabel2 = nullptr;
  QLabel* spSkinStdLabel1 = nullptr;
  QLineEdit* PicDirectorPath = nullptr;
  QPushButton* btnFindPicType = nullptr;
  QPushButton* spSkinButton2 = nullptr;
  QTableView* PicFileListView = nullptr;
  RowModel* PicFileListViewRows = nullptr;
  QWidget* spSkinPanel3 = nullptr;
  QProgressBar* Gauge3 = nullptr;
  QLabel* spSkinLabel1 = nullptr;
  QPushButton* btnBatchRename = nullptr;
  QWidget* PicOptionsBar = nullptr;
  QCheckBox* PicClassicOnly = nullptr;  // "仅识别经典格式": the classic table instead of the extended one
  QLabel* PicTypeCounts = nullptr;      // the number of files per type after an analysis
  QPushButton* PicCancel = nullptr;     // stops the analysis or repair under way (also Esc)

  // Tab 4, browser caches.
  QWidget* spSkinGroupBox2 = nullptr;
  QCheckBox* IEBrowser = nullptr;
  QLineEdit* edtIECachePath = nullptr;
  QCheckBox* ChromeBrowser = nullptr;
  QLineEdit* edtChrome = nullptr;
  QPushButton* btnDeleteCacheFile = nullptr;
  QPushButton* btnOpenFile = nullptr;
  QWidget* spSkinPanel4 = nullptr;
  // Below the two rows: every cache folder found, and the progress and Cancel of long work.
  QTableView* CacheListView = nullptr;
  RowModel* CacheListRows = nullptr;
  CacheTab* FoundCaches = nullptr;
  QProgressBar* CacheGauge = nullptr;
  QLabel* CacheStatus = nullptr;
  QPushButton* btnCacheCancel = nullptr;
  QPushButton* btnCacheRefresh = nullptr;  // finds the caches again ("刷新", F5)

  // Tab 5, About.
  QWidget* spSkinPanel5 = nullptr;
  QPushButton* spSkinButton3 = nullptr;
  AboutView* wb1 = nullptr;

  // The hotkey monitor; the window owns it. The window is a form, the kind of owner a monitor
  // needs.
  std::unique_ptr<THotKeySpy> HotKeySpy1;
  bool IsForm() const override { return true; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing the window also stops a large-file walk and any long work, so that the program can end
  // at once.
  void closeEvent(QCloseEvent* event) override;

 private:
  friend struct FormProbe;  // tests read the window state through it

  // Builds every control (the window description).
  void BuildLayout();
  // At the first show, when the layouts have placed everything: the smallest window size, and the
  // edits that take the room a wider window gives.
  void FinishLayout();
  // Keys of the lists and the tree, and the context menus of the lists.
  void ConnectKeysAndMenus();
  // What a paste, delete or listing of the file pane disables while it runs.
  std::vector<QWidget*> FileTabControls() const;
  // The path a row of the large-file or picture list stands for ("" for none).
  std::string RowPath(const QTableView* view, int row) const;
  // Connects every control event to its handler, each through Guard().
  void ConnectHandlers();
  // Creates HotKeySpy1 with its entries, each applied through its setters, then finishes its
  // loading: Ctrl+F12 is held while the window lives.
  void BuildHotKeys();

  // Helpers of the picture handlers: the controls while the work runs, and its progress.
  void SetPictureWorkRunning(bool running);
  std::vector<QWidget*> PictureJobButtons() const;
  void ShowPictureProgress(const WorkSnapshot& snapshot, const QString& doing);

  // Helpers of the file-manager handlers.
  void ListFolder(QTreeWidgetItem* Node);
  // The scan text of a folder, read on a worker thread while the window stays alive; `stopped`
  // tells whether Cancel or Esc stopped it part way.
  std::string ReadFolder(const std::string& path, bool* stopped, int* readError);
  // Selects the file pane's row listed under `name` and makes it current.
  void SelectListedName(const QString& name);
  // The edit of a row's name (F2) ended with `name`.
  void ListRowRenamed(int row, const QString& name);
  // Copy (cut false) and cut: the selected rows become the copy list.
  void CollectRows(bool cut);
  // Puts the copy list's entries on the system clipboard (cut: as a move).
  void PublishCopyList(bool cut);
  // The selected rows to the trash or for good, after the question; then what no trash could
  // take, for good once the user agrees. `before` is the status text to come back to.
  void RemoveSelectedRows(bool toTrash);
  void RemoveEntries(const std::vector<DoomedEntry>& doomed, bool toTrash, const QString& before);
  // The large-file rows chosen, to the trash or for good, after the question.
  void RemoveFoundFiles(bool toTrash);
  // The found files as records, each with its size and time as they are now.
  std::vector<EntryRecord> FoundRecords() const;
  // The gauge's text after a search: how many files were found and the bytes they hold.
  void ShowFoundTotals();

  Services services_;
  bool shown_ = false;

  // ---- Window state ----
  std::string ListedFolder;               // the listed folder, ending in the separator; "" for the drive list
  uint8_t LocalListing = 0;               // 1 after the first drive list or folder listing
  QTreeWidgetItem* ListedNode = nullptr;  // the drive or folder node listed last
  std::string CopyList;                   // copied paths, each followed by CopyListSeparator
  bool CopyIsCut = false;                 // the copy list was cut: a paste moves its entries
  // The entry whose name is being edited in place, as it was when the edit began.
  struct PendingRename {
    std::string folder;
    std::string name;
    SeenEntry seen;
  };
  std::optional<PendingRename> Renaming;
  uint8_t StopSearch = 0;  // 1 asks the large-file walk to stop
  bool Searching = false;  // a large-file walk is running (it may be unwinding after a stop)
  std::unique_ptr<PictureScan> PictureAnalysis;  // the last picture analysis, which the repair works from
};

// The line break that follows every entry of CopyList.
inline constexpr char CopyListSeparator[] = "\r\n";

extern TFormMain* FormMain;

}  // namespace zelvo
