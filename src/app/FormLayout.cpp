// The window description: every control of TFormMain with its name, kind, place, size and initial
// value. Controls on the 33-pixel tool panels sit at fixed positions; the rest is aligned by
// layouts so that enlarging the window widens the lists and status labels while the side panel
// keeps its width.
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/AboutView.h"
#include "app/Icons.h"
#include "app/MakerSite.h"
#include "app/RowModel.h"
#include "app/SidePanel.h"
#include "app/Skin.h"
#include "app/SkinFrame.h"
#include "app/SkinWidgets.h"
#include "app/TreeNodes.h"
#include "app/UnitMain.h"
#include "cache/form/CacheTab.h"

namespace zelvo {
namespace {

QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Places a control at a fixed position in its parent.
template <class T>
T* Place(T* widget, int x, int y, int width, int height) {
  widget->setGeometry(x, y, width, height);
  return widget;
}

// A panel of a fixed height whose controls sit at fixed positions.
QFrame* FixedPanel(QWidget* parent, const char* name, int height) {
  auto* panel = Named(new QFrame(parent), name);
  panel->setFixedHeight(height);
  return panel;
}

// A horizontal bar of a fixed height whose children are laid out side by side.
QFrame* Bar(QWidget* parent, const char* name, int height, QHBoxLayout*& row) {
  auto* bar = FixedPanel(parent, name, height);
  row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  return bar;
}

QVBoxLayout* Column(QWidget* parent) {
  auto* column = new QVBoxLayout(parent);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

QProgressBar* Gauge(QWidget* parent, const char* name) {
  auto* gauge = Named(new QProgressBar(parent), name);
  gauge->setRange(0, 100);
  gauge->setValue(0);
  gauge->setTextVisible(false);
  return gauge;
}

QLabel* RaisedLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = Named(new QLabel(text, parent), name);
  label->setFrameShape(QFrame::NoFrame);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, bool hand) {
  auto* button = Named(new QPushButton(Text(caption), parent), name);
  if (hand) button->setCursor(Qt::PointingHandCursor);
  button->setAutoDefault(false);
  return button;
}

// A report-style list over `model`: grid lines, whole rows selected, texts not edited in place,
// the given column widths.
QTableView* ReportList(QWidget* parent, const char* name, QAbstractItemModel* model, bool severalRows,
                       std::initializer_list<int> columnWidths) {
  auto* view = Named(new QTableView(parent), name);
  view->setModel(model);
  // A header click sorts by that column, a second one reverses; until then the rows stand in the
  // order they were listed in.
  view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  view->horizontalHeader()->setSortIndicatorShown(true);
  view->setSortingEnabled(true);
  view->setShowGrid(true);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(severalRows ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setWordWrap(false);
  view->setTextElideMode(Qt::ElideRight);
  view->setIconSize(QSize(16, 16));
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(18);
  view->verticalHeader()->setMinimumSectionSize(16);
  view->horizontalHeader()->setHighlightSections(false);
  view->horizontalHeader()->setStretchLastSection(false);
  view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  int column = 0;
  for (int width : columnWidths) view->horizontalHeader()->resizeSection(column++, width);
  return view;
}

// The width a tab page needs for its widest row of fixed controls once the edits on them have
// shrunk to kMinimumEditWidth (the large-file bar: its buttons then end at 600), and the height
// for its fixed panels and a few list rows. A window this small still fits a 1280-pixel-wide
// screen at 200 % scaling (640 pixels of the window's own).
constexpr int kMinimumPageWidth = 612;
// The size of the tabs' area when the window opens.
constexpr QSize kClientSize(977, 428);
constexpr int kMinimumPageHeight = 260;
// The narrowest a folder edit on a fixed panel gets when the window is made narrower; the
// large-file bar, which also holds the edit of names left out, lets its two edits get narrower
// still.
constexpr int kMinimumEditWidth = 100;
constexpr int kNarrowestFolderEdit = 52;
constexpr int kNarrowestExcludeEdit = 40;

// The edits of a fixed panel take what the panel gains or loses against its width at the first
// show: the last edit takes a gain; a loss is taken from the last edit down to its narrowest, then
// from the one before it, and so on. Every control after an edit (the later edits included) moves
// by what the edits before it gained or lost, so that they stay right of them and inside the
// panel.
class WidthFollower : public QObject {
 public:
  struct Edit {
    QWidget* edit;
    int narrowest = kMinimumEditWidth;
  };
  // `edits` from left to right.
  WidthFollower(QWidget* panel, int panelWidth, std::vector<Edit> edits, const std::vector<QWidget*>& after)
      : QObject(panel), panel_(panel), panelWidth_(panelWidth) {
    for (const Edit& e : edits) edits_.push_back({e.edit, e.narrowest, e.edit->x(), e.edit->width()});
    for (QWidget* w : after) after_.emplace_back(w, w->x());
    panel->installEventFilter(this);
    Follow();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) Follow();
    return false;
  }

 private:
  struct Held {
    QWidget* edit;
    int narrowest;
    int x;
    int width;
  };

  void Follow() {
    std::vector<int> widths;
    for (const Held& e : edits_) widths.push_back(e.width);
    const int change = panel_->width() - panelWidth_;
    if (change >= 0) {
      widths.back() += change;
    } else {
      int loss = -change;
      for (std::size_t i = edits_.size(); i-- > 0 && loss > 0;) {
        const int taken = std::min(loss, std::max(0, widths[i] - edits_[i].narrowest));
        widths[i] -= taken;
        loss -= taken;
      }
    }
    // How far a control at `x` moves: what the edits before it gained or lost.
    auto shift = [&](int x) {
      int by = 0;
      for (std::size_t i = 0; i < edits_.size(); ++i)
        if (edits_[i].x < x) by += widths[i] - edits_[i].width;
      return by;
    };
    for (std::size_t i = 0; i < edits_.size(); ++i) {
      QWidget* edit = edits_[i].edit;
      edit->setGeometry(edits_[i].x + shift(edits_[i].x), edit->y(), widths[i], edit->height());
    }
    for (auto& [w, x] : after_) w->move(x + shift(x), w->y());
  }
  QWidget* panel_;
  int panelWidth_;
  std::vector<Held> edits_;
  std::vector<std::pair<QWidget*, int>> after_;
};

// Keeps a control placed at a fixed x on a panel inside the panel when the panel gets narrower
// than it was at the first show: it moves left by what the panel lost, never right of its place
// and never left of `leftmost` (so that what lies before it stays to be seen).
class RightEdgeKeeper : public QObject {
 public:
  RightEdgeKeeper(QWidget* panel, int panelWidth, QWidget* control, int leftmost)
      : QObject(panel),
        panel_(panel),
        control_(control),
        panelWidth_(panelWidth),
        x_(control->x()),
        leftmost_(std::min(leftmost, control->x())) {
    panel->installEventFilter(this);
    Keep();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) Keep();
    return false;
  }

 private:
  void Keep() {
    control_->move(std::max(leftmost_, x_ + std::min(0, panel_->width() - panelWidth_)), control_->y());
  }
  QWidget* panel_;
  QWidget* control_;
  int panelWidth_;
  int x_;
  int leftmost_;
};

}  // namespace

void TFormMain::FinishLayout() {
  QWidget* page = PageControl1->currentWidget();
  const QSize chrome = size() - page->size();
  setMinimumSize(chrome + QSize(kMinimumPageWidth, kMinimumPageHeight));
  // The controls of the fixed panels are placed for the window's own size; a window placed
  // smaller on a small screen shows first at less.
  const int width = page->width() + kClientSize.width() - PageControl1->width();
  // The large-file bar: the folder edit gives way first, then the edit of names left out.
  new WidthFollower(Lgxxtool, width,
                    {{edtExclude, kNarrowestExcludeEdit}, {EditFilePath, kNarrowestFolderEdit}},
                    {Label2, BtnFindMaxFile, btnStop, spSkinButton1});
  new WidthFollower(spSkinPanel2, width, {{PicDirectorPath}}, {btnFindPicType, spSkinButton2});
  new WidthFollower(spSkinGroupBox2, width, {{edtIECachePath}}, {});
  new WidthFollower(spSkinGroupBox2, width, {{edtChrome}}, {});
  // The repair button lies over the status label's right-hand part; on a narrow window it still
  // leaves the label's hint to be read.
  const int hintEnd =
      Gauge3->width() + spSkinLabel1->fontMetrics().horizontalAdvance(spSkinLabel1->text()) + 16;
  new RightEdgeKeeper(spSkinPanel3, width, btnBatchRename, hintEnd);
}

void TFormMain::BuildLayout() {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(Text(kWindowCaption));
  setFont(skin::ProgramFont());
  setStyleSheet(skin::StyleSheet(font()));

  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  PageControl1->setDocumentMode(false);
  PageControl1->tabBar()->setExpanding(false);
  PageControl1->tabBar()->setDrawBase(false);
  PageControl1->setUsesScrollButtons(true);
  auto* frame = new SkinFrame(this, PageControl1);
  frame->setObjectName(QStringLiteral("SkinFrame"));

  // ---- Tab 1: file manager ----
  TabSheet1 = Named(new QWidget, "TabSheet1");
  {
    auto* page = Column(TabSheet1);
    Splitter1 = Named(new QSplitter(Qt::Horizontal, TabSheet1), "Splitter1");
    Splitter1->setHandleWidth(10);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setOpaqueResize(true);

    ExPanel1 = Named(new SidePanel(Text("文件目录浏览"), Splitter1), "ExPanel1");
    ExPanel1->setMinimumWidth(10);
    auto* tree = new SkinTree(ExPanel1);
    TreeView1 = Named(static_cast<QTreeWidget*>(tree), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setIndentation(22);
    TreeView1->setRootIsDecorated(true);
    TreeView1->setItemsExpandable(true);
    TreeView1->setExpandsOnDoubleClick(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setIconSize(QSize(16, 16));
    TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TreeView1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree::KeepSelectionOnCurrent(TreeView1);
    ExPanel1->SetContent(TreeView1);
    auto* computer = tree::AddNode(TreeView1->invisibleRootItem(), Text("我的电脑"), tree::kComputerImage,
                                   tree::kComputerImage);
    tree::AddNode(computer, QStringLiteral("."), tree::kPlaceholderImage, tree::kPlaceholderImage);

    Panel300 = Named(new QWidget(Splitter1), "Panel300");
    Panel300->setAttribute(Qt::WA_StyledBackground, true);
    auto* right = Column(Panel300);
    ControlBar2 = FixedPanel(Panel300, "ControlBar2", 33);
    Panel19 = Place(Named(new QWidget(ControlBar2), "Panel19"), 11, 2, 206, 29);
    Panel19->setAttribute(Qt::WA_StyledBackground, true);
    int x = 0;
    auto toolButton = [&](const char* name, const char* hint, icons::Glyph glyph) {
      auto* button = Place(Named(new QToolButton(Panel19), name), x, 0, 38, 29);
      button->setCursor(Qt::PointingHandCursor);
      button->setToolTip(Text(hint));
      button->setIcon(icons::ToolGlyph(glyph));
      button->setIconSize(QSize(21, 21));
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
      // Reached with Tab (Space presses it), with a visible focus frame.
      button->setFocusPolicy(Qt::TabFocus);
      x += 38;
      return button;
    };
    auto spacer = [&](const char* name) {
      Place(Named(new QWidget(Panel19), name), x, 0, 7, 29);
      x += 7;
    };
    FileToolButton1 = toolButton("FileToolButton1", "向上", icons::Glyph::Up);
    spacer("bvl1");
    FileToolButton2 = toolButton("FileToolButton2", "复制", icons::Glyph::Copy);
    FileToolButton3 = toolButton("FileToolButton3", "粘贴", icons::Glyph::Paste);
    FileToolButton4 = toolButton("FileToolButton4", "删除", icons::Glyph::Delete);
    spacer("bvl2");
    FileToolButton9 = toolButton("FileToolButton9", "刷新", icons::Glyph::Refresh);
    right->addWidget(ControlBar2);

    GroupBox5 = Named(new QFrame(Panel300), "GroupBox5");
    auto* group = Column(GroupBox5);
    group->setContentsMargins(1, 1, 1, 1);
    ListView1Rows = new RowModel({Text("名称"), Text("大小(字节)"), Text("修改日期")}, false, this);
    ListView1Rows->SetColumnKinds({ColumnKind::Text, ColumnKind::Number, ColumnKind::Time});
    ListView1Rows->SetFoldersFirst(true);
    ListView1 = ReportList(GroupBox5, "ListView1", ListView1Rows, true, {180, 120, 190});
    group->addWidget(ListView1);
    right->addWidget(GroupBox5, 1);

    Splitter1->addWidget(ExPanel1);
    Splitter1->addWidget(Panel300);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({241, 975 - 241 - 10});
    page->addWidget(Splitter1, 1);

    QHBoxLayout* status = nullptr;
    Panel130 = Bar(TabSheet1, "Panel130", 20, status);
    Gauge1 = Gauge(Panel130, "Gauge1");
    Gauge1->setFixedWidth(176);
    ZhuanTai = RaisedLabel(Panel130, "ZhuanTai", Text("状态栏"));
    SXxianshi = RaisedLabel(Panel130, "SXxianshi", QStringLiteral("     "));
    SXxianshi->setFixedWidth(119);
    btnCancelWork = Button(Panel130, "btnCancelWork", "取消", true);
    btnCancelWork->setToolTip(Text("取消正在进行的操作 (Esc)"));
    btnCancelWork->hide();
    status->addWidget(Gauge1);
    status->addWidget(ZhuanTai, 1);
    status->addWidget(btnCancelWork);
    status->addWidget(SXxianshi);
    page->addWidget(Panel130);
  }
  PageControl1->addTab(TabSheet1, Text("文件管理器"));

  // ---- Tab 2: large files ----
  spSkinTabSheet1 = Named(new QWidget, "spSkinTabSheet1");
  {
    auto* page = Column(spSkinTabSheet1);
    Lgxxtool = FixedPanel(spSkinTabSheet1, "Lgxxtool", 33);
    Label1 =
        Place(Named(new QLabel(Text("查找文件大于           MB   "), Lgxxtool), "Label1"), 12, 8, 168, 12);
    edtMaxMB = Place(Named(new QLineEdit(QStringLiteral("1024"), Lgxxtool), "edtMaxMB"), 88, 5, 57, 20);
    // Names left out of the search, separated by ";" ("*" and "?" as wildcards).
    LabelExclude = Place(Named(new QLabel(Text("排除"), Lgxxtool), "LabelExclude"), 180, 8, 26, 12);
    edtExclude = Place(Named(new QLineEdit(Lgxxtool), "edtExclude"), 208, 5, 116, 20);
    edtExclude->setToolTip(Text("不查找的文件或文件夹名称，用 ; 分隔，可用通配符 * 和 ?"));
    Label2 = Place(Named(new QLabel(Text("查找目录 ："), Lgxxtool), "Label2"), 334, 8, 66, 12);
    EditFilePath =
        Place(Named(new QLineEdit(QStringLiteral("D:\\"), Lgxxtool), "EditFilePath"), 402, 5, 239, 20);
    BtnFindMaxFile = Place(Button(Lgxxtool, "BtnFindMaxFile", "开始查找", true), 658, 2, 65, 26);
    btnStop = Place(Button(Lgxxtool, "btnStop", "停止查找", true), 730, 2, 65, 26);
    spSkinButton1 = Place(Button(Lgxxtool, "spSkinButton1", "查看目录", false), 804, 2, 65, 24);
    page->addWidget(Lgxxtool);

    MaxFilelistRows = new RowModel({Text("名称"), Text("大小(MB)"), Text("时间"), Text("路径")}, true, this);
    MaxFilelistRows->SetColumnKinds(
        {ColumnKind::Text, ColumnKind::Number, ColumnKind::Time, ColumnKind::Text});
    MaxFilelist = ReportList(spSkinTabSheet1, "MaxFilelist", MaxFilelistRows, false, {150, 60, 100, 700});
    page->addWidget(MaxFilelist, 1);

    QHBoxLayout* status = nullptr;
    spSkinPanel1 = Bar(spSkinTabSheet1, "spSkinPanel1", 20, status);
    Gauge2 = Gauge(spSkinPanel1, "Gauge2");
    status->addWidget(Gauge2, 1);
    page->addWidget(spSkinPanel1);
  }
  PageControl1->addTab(spSkinTabSheet1, Text("大文件查找"));

  // ---- Tab 3: picture types ----
  spSkinTabSheet2 = Named(new QWidget, "spSkinTabSheet2");
  {
    auto* page = Column(spSkinTabSheet2);
    spSkinPanel2 = FixedPanel(spSkinTabSheet2, "spSkinPanel2", 33);
    spSkinStdLabel2 =
        Place(Named(new QLabel(Text("用于分析没有后缀名的图片类型   "), spSkinPanel2), "spSkinStdLabel2"), 12,
              8, 186, 12);
    spSkinStdLabel1 =
        Place(Named(new QLabel(Text("查找目录 ："), spSkinPanel2), "spSkinStdLabel1"), 183, 8, 66, 12);
    PicDirectorPath =
        Place(Named(new QLineEdit(QStringLiteral("D:\\Pictures\\"), spSkinPanel2), "PicDirectorPath"), 251, 5,
              452, 20);
    btnFindPicType = Place(Button(spSkinPanel2, "btnFindPicType", "开始分析", true), 707, 4, 63, 20);
    spSkinButton2 = Place(Button(spSkinPanel2, "spSkinButton2", "查看文件", false), 777, 4, 75, 20);
    page->addWidget(spSkinPanel2);

    // The choice of table, the count per type after an analysis, and Cancel while work runs.
    QHBoxLayout* options = nullptr;
    PicOptionsBar = Bar(spSkinTabSheet2, "PicOptionsBar", 24, options);
    options->setContentsMargins(12, 0, 4, 2);
    options->setSpacing(12);
    PicClassicOnly = Named(new QCheckBox(Text("仅识别经典格式"), PicOptionsBar), "PicClassicOnly");
    PicTypeCounts = RaisedLabel(PicOptionsBar, "PicTypeCounts", QString());
    PicCancel = Button(PicOptionsBar, "PicCancel", "取消", true);
    PicCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    PicCancel->setEnabled(false);
    options->addWidget(PicClassicOnly);
    options->addWidget(PicTypeCounts, 1);
    options->addWidget(PicCancel);
    page->addWidget(PicOptionsBar);

    PicFileListViewRows = new RowModel(
        {Text("名称"), Text("大小(字节)"), Text("时间"), Text("类型"), Text("路径")}, true, this);
    PicFileListViewRows->SetColumnKinds(
        {ColumnKind::Text, ColumnKind::Number, ColumnKind::Time, ColumnKind::Text, ColumnKind::Text});
    PicFileListView =
        ReportList(spSkinTabSheet2, "PicFileListView", PicFileListViewRows, false, {200, 76, 105, 60, 400});
    page->addWidget(PicFileListView, 1);

    QHBoxLayout* status = nullptr;
    spSkinPanel3 = Bar(spSkinTabSheet2, "spSkinPanel3", 30, status);
    Gauge3 = Gauge(spSkinPanel3, "Gauge3");
    Gauge3->setFixedWidth(176);
    spSkinLabel1 = RaisedLabel(spSkinPanel3, "spSkinLabel1", Text("可以修复没用正确扩展名的图片文件"));
    status->addWidget(Gauge3);
    status->addWidget(spSkinLabel1, 1);
    // The button lies over the right-hand part of the label, at a fixed place.
    btnBatchRename = Place(Button(spSkinPanel3, "btnBatchRename", "修改修复后缀名", true), 586, 3, 139, 24);
    btnBatchRename->raise();
    page->addWidget(spSkinPanel3);
  }
  PageControl1->addTab(spSkinTabSheet2, Text("文件图片类型分析"));

  // ---- Tab 4: browser caches ----
  spSkinTabSheet3 = Named(new QWidget, "spSkinTabSheet3");
  {
    auto* page = Column(spSkinTabSheet3);
    auto* group = new CaptionGroupBox(Text("浏览器"), spSkinTabSheet3);
    spSkinGroupBox2 = Named(static_cast<QWidget*>(group), "spSkinGroupBox2");
    spSkinGroupBox2->setFixedHeight(154);
    IEBrowser =
        Place(Named(new QCheckBox(QStringLiteral("Internet Explorer"), group), "IEBrowser"), 8, 24, 121, 25);
    IEBrowser->setChecked(true);
    edtIECachePath = Place(
        Named(
            new QLineEdit(
                QStringLiteral(
                    "C:\\Documents and Settings\\administrator\\Local Settings\\Temporary Internet Files\\"),
                group),
            "edtIECachePath"),
        129, 28, 593, 20);
    ChromeBrowser = Place(Named(new QCheckBox(Text("Chrome浏览器"), group), "ChromeBrowser"), 8, 56, 121, 25);
    ChromeBrowser->setChecked(false);
    edtChrome = Place(
        Named(
            new QLineEdit(
                QStringLiteral(
                    "C:\\Users\\Administrator\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\Cache\\"),
                group),
            "edtChrome"),
        129, 60, 593, 20);
    btnDeleteCacheFile = Place(Button(group, "btnDeleteCacheFile", "删除", false), 269, 98, 82, 22);
    btnOpenFile = Place(Button(group, "btnOpenFile", "查看文件", false), 400, 97, 72, 24);
    page->addWidget(spSkinGroupBox2);
    spSkinPanel4 = Named(new QFrame(spSkinTabSheet3), "spSkinPanel4");
    auto* found = Column(spSkinPanel4);
    CacheListRows = new RowModel({Text("浏览器"), Text("配置文件"), Text("类型"), Text("文件数"),
                                  Text("大小"), Text("状态"), Text("文件夹")},
                                 true, this);
    FoundCaches = new CacheTab(CacheListRows, this);
    CacheListView = ReportList(spSkinPanel4, "CacheListView", FoundCaches->Sorted(), true,
                               {130, 150, 90, 70, 80, 110, 500});
    found->addWidget(CacheListView, 1);
    QHBoxLayout* status = nullptr;
    auto* bar = Bar(spSkinPanel4, "CacheStatusBar", 24, status);
    CacheGauge = Gauge(bar, "CacheGauge");
    CacheGauge->setFixedWidth(176);
    CacheStatus = RaisedLabel(bar, "CacheStatus", QString());
    btnCacheCancel = Button(bar, "btnCacheCancel", "取消", false);
    btnCacheCancel->setEnabled(false);
    btnCacheRefresh = Button(bar, "btnCacheRefresh", "刷新", false);
    btnCacheRefresh->setToolTip(Text("重新查找缓存文件夹，统计大小，检查浏览器是否在运行 (F5)"));
    status->addWidget(btnCacheRefresh);
    status->addSpacing(6);
    status->addWidget(CacheGauge);
    status->addSpacing(6);
    status->addWidget(CacheStatus, 1);
    status->addWidget(btnCacheCancel);
    found->addWidget(bar);
    page->addWidget(spSkinPanel4, 1);
  }
  PageControl1->addTab(spSkinTabSheet3, Text("浏览器缓存管理"));

  // ---- Tab 5: About ----
  spSkinTabSheet4 = Named(new QWidget, "spSkinTabSheet4");
  {
    auto* page = Column(spSkinTabSheet4);
    QHBoxLayout* row = nullptr;
    spSkinPanel5 = Bar(spSkinTabSheet4, "spSkinPanel5", 25, row);
    row->setContentsMargins(1, 1, 1, 1);
    spSkinButton3 = Button(spSkinPanel5, "spSkinButton3", "", true);
    spSkinButton3->setText(Text("Zelvo电脑文件管理辅助V1.0 是一款免费的电脑文件管理小工具，技术支持：") +
                           QString::fromLatin1(kSupportAddress));
    spSkinButton3->setToolTip(QString::fromLatin1(kHomePageUrl));
    spSkinButton3->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(spSkinButton3);
    page->addWidget(spSkinPanel5);
    wb1 = Named(new AboutView(spSkinTabSheet4), "wb1");
    page->addWidget(wb1, 1);
  }
  PageControl1->addTab(spSkinTabSheet4, Text("关于"));

  for (QWidget* sheet : {TabSheet1, spSkinTabSheet1, spSkinTabSheet2, spSkinTabSheet3, spSkinTabSheet4})
    sheet->setAttribute(Qt::WA_StyledBackground, true);

  PageControl1->setCurrentIndex(3);
  frame->SetClientSize(kClientSize);
}

}  // namespace zelvo
