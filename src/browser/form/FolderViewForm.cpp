// The folder view of the file-manager tab: what a change of the tree's selection shows, the
// folder listing, going into a row by double click, and the up and refresh buttons.
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <exception>
#include <utility>
#include <vector>

#include "app/BackgroundWork.h"
#include "app/Logging.h"
#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/TreeNodes.h"
#include "app/UnitMain.h"
#include "app/WorkControls.h"
#include "browser/FileTypeIcons.h"
#include "browser/ScanFolder.h"
#include "browser/ScanLine.h"
#include "common/Text.h"
#include "platform/Fs.h"
#include "platform/PathSep.h"
#include "platform/Volumes.h"

namespace zelvo {
namespace {

// Rows of these icons are files that the double click opens; 5 (unknown type), 26 (registry
// file) and 27 (photo editor document) are not opened.
constexpr int kFirstOpenedIcon = 6;
constexpr int kLastOpenedIcon = 25;

// How long a listing runs before its Cancel button is shown (Esc stops it from the start).
constexpr qint64 kCancelAppearsAfterMs = 300;

bool IsDriveNode(int imageIndex) {
  return imageIndex >= 1 && imageIndex <= 4;
}

// The path a drive or folder node stands for, ending in the separator: the drive's root, then
// the text of every folder node on the way down, each followed by the separator.
std::string FolderPathOf(const QTreeWidgetItem* node) {
  std::string path;
  for (const QTreeWidgetItem* n = node; n; n = n->parent()) {
    const int kind = tree::ImageIndex(n);
    if (kind == tree::kComputerImage) continue;
    const std::string text = n->text(0).toStdString();
    if (IsDriveNode(kind)) {
      path.insert(0, DriveRoot(text));
    } else {
      path.insert(0, 1, kPathSep);
      path.insert(0, text);
    }
  }
  return path;
}

// The lowest selected row of a list, or -1.
int FirstSelectedRow(const QTableView* view) {
  int first = -1;
  for (const QModelIndex& index : view->selectionModel()->selectedRows())
    if (first < 0 || index.row() < first) first = index.row();
  return first;
}

// Turns the scan lines of a listing into folder nodes and list rows. Equal texts (the blank
// size of folders, the times shared by many entries) share one QString.
class ListingBuilder {
 public:
  explicit ListingBuilder(std::size_t expectedRows) {
    rows_.reserve(expectedRows);
    blank_ = QStringLiteral(" ");
    placeholder_ = QStringLiteral(".");
  }

  void Add(std::string_view line) {
    const ScanLine s = SplitScanLine(line);
    if (s.kind == kFolderMark) {
      const QString name = QString::fromUtf8(s.rest.data(), static_cast<qsizetype>(s.rest.size()));
      QTreeWidgetItem* node = tree::MakeNode(name, tree::kFolderImage, tree::kFolderSelectedImage);
      node->addChild(tree::MakeNode(placeholder_, tree::kPlaceholderImage, tree::kPlaceholderImage));
      nodes_.append(node);
      rows_.push_back(Row{name, QStringList{blank_, Time(s.time)}, kFolderIcon, false, name});
    } else if (s.kind == kFileMark) {
      const std::string_view nameText = NameField(s.rest);
      const std::string_view sizeText = SizeField(s.rest);
      const QString name = QString::fromUtf8(nameText.data(), static_cast<qsizetype>(nameText.size()));
      const QString size = QString::fromUtf8(sizeText.data(), static_cast<qsizetype>(sizeText.size()));
      rows_.push_back(
          Row{name, QStringList{size, Time(s.time)}, PCfilepic(LowerExtension(nameText)), false, name});
    } else if (s.kind == kFolderLinkMark || s.kind == kFileLinkMark) {
      // A link: marked as one, with its own size; a link to a folder opens like a folder.
      const std::string_view nameText = NameField(s.rest);
      const std::string_view sizeText = SizeField(s.rest);
      const QString name = QString::fromUtf8(nameText.data(), static_cast<qsizetype>(nameText.size()));
      const QString size = QString::fromUtf8(sizeText.data(), static_cast<qsizetype>(sizeText.size()));
      const bool folder = s.kind == kFolderLinkMark;
      if (folder) {
        QTreeWidgetItem* node = tree::MakeNode(name, tree::kFolderImage, tree::kFolderSelectedImage);
        node->addChild(tree::MakeNode(placeholder_, tree::kPlaceholderImage, tree::kPlaceholderImage));
        nodes_.append(node);
      }
      Row row{name, QStringList{size, Time(s.time)},
              folder ? kFolderIcon : PCfilepic(LowerExtension(nameText)), false, name};
      row.link = true;
      rows_.push_back(std::move(row));
    }
  }

  std::vector<Row>& Rows() { return rows_; }
  QList<QTreeWidgetItem*> TakeNodes() { return std::exchange(nodes_, {}); }

  ~ListingBuilder() { qDeleteAll(nodes_); }
  ListingBuilder(const ListingBuilder&) = delete;
  ListingBuilder& operator=(const ListingBuilder&) = delete;

 private:
  const QString& Time(std::string_view text) {
    if (text != lastTime_) {
      lastTime_.assign(text);
      time_ = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return time_;
  }

  std::vector<Row> rows_;
  QList<QTreeWidgetItem*> nodes_;
  QString blank_;
  QString placeholder_;
  std::string lastTime_;
  QString time_;
};

// Selects `node` and lists it right here, rather than through the tree's selection signal: the
// double click and the up button show no message for any error, and the signal's handler
// would show a failed listing in the error box.
void SelectAndList(TFormMain& form, QTreeWidgetItem* node) {
  {
    const QSignalBlocker quiet(form.TreeView1);
    form.TreeView1->setCurrentItem(node);
  }
  form.TreeView1Change(node);
}

// The names of the selected rows and of the current row, to be selected again after the same
// folder is listed anew.
struct KeptSelection {
  QSet<QString> selected;
  QString current;
};

KeptSelection SelectionOf(const QTableView* view, const RowModel& rows) {
  KeptSelection kept;
  for (const QModelIndex& index : view->selectionModel()->selectedRows())
    kept.selected.insert(rows.At(index.row()).ListedName());
  const QModelIndex current = view->currentIndex();
  if (current.isValid()) kept.current = rows.At(current.row()).ListedName();
  return kept;
}

// Selects again the rows of the kept names that are still listed.
void Reselect(QTableView* view, const RowModel& rows, const KeptSelection& kept) {
  if (kept.selected.isEmpty() && kept.current.isEmpty()) return;
  QItemSelection selection;
  const int last = rows.columnCount() - 1;
  for (int i = 0; i < rows.rowCount(); ++i) {
    const QString& name = rows.At(i).ListedName();
    if (kept.selected.contains(name)) selection.select(rows.index(i, 0), rows.index(i, last));
    if (!kept.current.isEmpty() && name == kept.current)
      view->selectionModel()->setCurrentIndex(rows.index(i, 0), QItemSelectionModel::NoUpdate);
  }
  view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The status line of a listing that gave no rows: an empty folder, or one that cannot be read.
QString EmptyListingStatus(const std::string& path, int readError) {
  const QString where = QString::fromUtf8("    当前路径：") + QString::fromStdString(path);
  if (readError == 0) return QString::fromUtf8("0个对象") + where;
  if (readError == fs::kErrorNotFound || readError == fs::kErrorNoPath || readError == fs::kErrorNotFolder)
    return QString::fromUtf8("文件夹已不存在") + where;
  return QString::fromUtf8("文件夹无法读取：%1").arg(QString::fromStdString(fs::ErrorText(readError))) +
         where;
}

std::size_t CountLines(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = text.find(kLineBreak); at != std::string_view::npos;
       at = text.find(kLineBreak, at + 2))
    ++n;
  return n;
}

}  // namespace

std::string TFormMain::NodeFolder(const QTreeWidgetItem* node) const {
  return FolderPathOf(node);
}

void TFormMain::TreeView1Change(QTreeWidgetItem* Node) {
  tree::FollowSelection(TreeView1);
  // What to show is told by the selected node's kind; the path to list comes from Node.
  const int kind = tree::ImageIndex(TreeView1->currentItem());
  if (kind == tree::kComputerImage) {
    GetComputer();
    LocalListing = 1;
    ListedFolder.clear();
    ZhuanTai->setText(QString::number(ListView1Rows->rowCount()) + QString::fromUtf8("个对象    当前路径：") +
                      TreeView1->currentItem()->text(0));
  } else if (kind >= 1 && kind <= tree::kFolderSelectedImage) {
    ListFolder(Node);
  }
  // A placeholder node, or no node: nothing changes.
}

void TFormMain::ListFolder(QTreeWidgetItem* Node) {
  if (!Node) return;

  // Everything up to reading the folder. A failure here reports itself in the status line and
  // ends the listing. The folder is read on a worker thread while the window stays alive; the
  // file pane takes no input meanwhile.
  std::string path;
  std::string text;
  bool stopped = false;  // the listing was stopped part way (Cancel, Esc)
  KeptSelection kept;
  QPointer<QWidget> focused = QApplication::focusWidget();
  auto restoreFocus = [&] {
    if (focused && focused->isEnabled() && focused->window() == window()) focused->setFocus();
  };
  try {
    LocalListing = 1;
    ListedNode = Node;
    {
      UpdatesSuspended treeFrozen(TreeView1);
      tree::DeleteChildren(Node);
    }
    path = FolderPathOf(Node);
    // The same folder listed again (a refresh): its selected rows stay selected.
    if (path == ListedFolder) kept = SelectionOf(ListView1, *ListView1Rows);
    ListedFolder = path;
    int readError = 0;
    text = ReadFolder(path, &stopped, &readError);
    if (text.empty()) {
      // An empty folder, or one that cannot be read (gone, no permission): an empty list, and
      // the status line says which.
      ListView1Rows->Clear();
      restoreFocus();
      ZhuanTai->setText(EmptyListingStatus(path, readError));
      return;
    }
  } catch (const std::exception& e) {
    qCDebug(lcBrowser, "listing '%s' failed (shown in the status line): %s", path.c_str(), e.what());
    // The rows of the folder listed before must not stay under the new ListedFolder: copy and
    // delete act on both together.
    try {
      ListView1Rows->Clear();
    } catch (const std::exception& e2) {
      qCDebug(lcBrowser, "clearing the list after a failed listing failed: %s", e2.what());
    }
    restoreFocus();
    ZhuanTai->setText(QString::fromUtf8("文件列表读取出错了！"));
    return;
  }

  // Filling the list and the tree. Whatever happens here, repainting resumes and the focus goes
  // back; an error then goes on to the caller.
  struct Refocus {
    decltype(restoreFocus)& restore;
    ~Refocus() { restore(); }
  } refocus{restoreFocus};

  ZhuanTai->setText(QString::fromUtf8("文件列表读取中..."));

  UpdatesSuspended treeFrozen(TreeView1);
  UpdatesSuspended listFrozen(ListView1);
  ListingBuilder builder(CountLines(text));
  // The list always gets the rows made so far, even when making them fails, so that it never
  // shows another folder's rows under this ListedFolder.
  auto publish = [&] {
    Node->addChildren(builder.TakeNodes());
    ListView1Rows->Reset(std::move(builder.Rows()));
    Reselect(ListView1, *ListView1Rows, kept);
  };
  try {
    ForEachLine(text, [&](std::string_view line) { builder.Add(line); });
  } catch (const std::exception&) {
    publish();
    throw;
  }
  const std::size_t rowCount = builder.Rows().size();
  publish();
  if (stopped) {
    // A listing stopped part way shows what it had read, and says that it is not the whole folder.
    ZhuanTai->setText(QString::fromUtf8("文件列表读取已取消：已列出 %1 个对象，其余未列出    当前路径：%2")
                          .arg(rowCount)
                          .arg(QString::fromStdString(path)));
    return;
  }
  ZhuanTai->setText(QString::number(rowCount) + QString::fromUtf8("个对象    当前路径：") +
                    QString::fromStdString(path));
}

std::string TFormMain::ReadFolder(const std::string& path, bool* stopped, int* readError) {
  *stopped = false;
  // Inside other long work (its own refresh at the end comes after it) the folder is read here.
  if (BackgroundWorkRunning()) return ScanFolder(path, readError, nullptr, nullptr, LinkLines::Marked);
  std::string text;
  WindowProgress progress;
  BusyScope quiet(this, FileTabControls(), nullptr, BusyScope::Look::Unchanged);
  // The status line says what goes on; the listing then writes its outcome.
  const QString before = ZhuanTai->text();
  ZhuanTai->setText(QString::fromUtf8("文件列表读取中..."));
  // Esc stops a listing at any time; the Cancel button appears only once the listing has taken
  // long enough to be seen, so that the usual quick listing does not make it flicker.
  QElapsedTimer clock;
  clock.start();
  struct HideCancel {
    QPushButton* button;
    ~HideCancel() { button->hide(); }
  } hideCancel{btnCancelWork};
  try {
    RunInBackground(
        progress, [&] { text = ScanFolder(path, readError, &progress, stopped, LinkLines::Marked); },
        [&](const WorkSnapshot&) {
          if (!btnCancelWork->isVisible() && clock.elapsed() >= kCancelAppearsAfterMs) {
            btnCancelWork->setEnabled(true);
            btnCancelWork->show();
          }
        });
  } catch (...) {
    ZhuanTai->setText(before);
    throw;
  }
  return text;
}

void TFormMain::ShowFolder(const std::string& folder) {
  const std::string path = WithTrailingSeparator(TrimBlanks(folder));
  PageControl1->setCurrentWidget(TabSheet1);
  QTreeWidgetItem* computer = TreeView1->topLevelItem(0);
  SelectAndList(*this, computer);
  // The drive whose root is the longest beginning of the path.
  QTreeWidgetItem* node = nullptr;
  std::size_t at = 0;
  for (int i = 0; i < computer->childCount(); ++i) {
    const std::string root = FolderPathOf(computer->child(i));
    if (root.size() > at && path.compare(0, root.size(), root) == 0) {
      node = computer->child(i);
      at = root.size();
    }
  }
  if (!node) return;
  SelectAndList(*this, node);
  while (at < path.size()) {
    std::size_t end = path.find(kPathSep, at);
    if (end == std::string::npos) end = path.size();
    const QString name = QString::fromStdString(path.substr(at, end - at));
    at = end + 1;
    if (name.isEmpty()) continue;
    QTreeWidgetItem* child = nullptr;
    for (int i = 0; i < node->childCount() && !child; ++i)
      if (node->child(i)->text(0) == name) child = node->child(i);
    if (!child) break;
    node = child;
    SelectAndList(*this, node);
  }
  TreeView1->scrollToItem(node);
}

void TFormMain::ListView1DblClick() {
  OpenListRow(FirstSelectedRow(ListView1));
}

void TFormMain::OpenListRow(int row) {
  // Open a file row through the shell; an error ends only this step.
  try {
    if (row >= 0) {
      const Row& r = ListView1Rows->At(row);
      if (r.imageIndex >= kFirstOpenedIcon && r.imageIndex <= kLastOpenedIcon)
        services_.shell.Open(ListedFolder + r.ListedName().toStdString());
    }
  } catch (const std::exception& e) {
    qCDebug(lcBrowser, "double click: opening the file failed: %s", e.what());
  }
  // Go into a drive or folder row: its node below the selected node is selected, which lists it.
  try {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    node->setExpanded(true);
    if (row < 0) return;
    const QString name = ListView1Rows->At(row).ListedName();
    for (int i = 0; i < node->childCount(); ++i) {
      if (node->child(i)->text(0) == name) {
        SelectAndList(*this, node->child(i));
        return;
      }
    }
  } catch (const std::exception& e) {
    qCDebug(lcBrowser, "double click: going into the folder failed: %s", e.what());
  }
}

void TFormMain::FileToolButton1Click() {
  try {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    if (node != TreeView1->topLevelItem(0) && node->parent()) SelectAndList(*this, node->parent());
    TreeView1->setFocus();
  } catch (const std::exception& e) {
    qCDebug(lcBrowser, "up one level failed: %s", e.what());
  }
}

void TFormMain::FileToolButton9Click() {
  try {
    TreeView1Change(ListedNode);
  } catch (const std::exception& e) {
    qCDebug(lcBrowser, "refreshing the list failed: %s", e.what());
  }
}

}  // namespace zelvo
