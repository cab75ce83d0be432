// The window description: every control of TFormMain with its name, place and initial value.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/RowModel.h"
#include "app/TreeNodes.h"
#include "app/UnitMain.h"

namespace zelvo {
namespace {

template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QTableView* MakeList(QWidget* parent, const char* name, RowModel* model, bool multiSelect) {
  auto* view = Named(new QTableView(parent), name);
  view->setModel(model);
  view->setShowGrid(true);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(18);
  view->setWordWrap(false);
  return view;
}

}  // namespace

void TFormMain::BuildLayout() {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QString::fromUtf8(kWindowCaption));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  root->addWidget(PageControl1);

  // Tab 1: file manager.
  TabSheet1 = Named(new QWidget, "TabSheet1");
  {
    auto* v = new QVBoxLayout(TabSheet1);
    v->setContentsMargins(0, 0, 0, 0);
    Splitter1 = Named(new QSplitter(Qt::Horizontal, TabSheet1), "Splitter1");
    TreeView1 = Named(new QTreeWidget(Splitter1), "TreeView1");
    TreeView1->setHeaderHidden(true);
    auto* computer = tree::AddNode(TreeView1->invisibleRootItem(), QString::fromUtf8("我的电脑"),
                                   tree::kComputerImage, tree::kComputerImage);
    tree::AddNode(computer, QStringLiteral("."), tree::kPlaceholderImage, tree::kPlaceholderImage);
    Panel300 = Named(new QWidget(Splitter1), "Panel300");
    auto* pv = new QVBoxLayout(Panel300);
    pv->setContentsMargins(0, 0, 0, 0);
    ControlBar2 = Named(new QWidget(Panel300), "ControlBar2");
    Panel19 = Named(new QWidget(ControlBar2), "Panel19");
    auto* bh = new QHBoxLayout(Panel19);
    bh->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const char* name) {
      auto* b = Named(new QToolButton(Panel19), name);
      bh->addWidget(b);
      return b;
    };
    FileToolButton1 = button("FileToolButton1");
    FileToolButton2 = button("FileToolButton2");
    FileToolButton3 = button("FileToolButton3");
    FileToolButton4 = button("FileToolButton4");
    FileToolButton9 = button("FileToolButton9");
    pv->addWidget(ControlBar2);
    GroupBox5 = Named(new QWidget(Panel300), "GroupBox5");
    auto* gv = new QVBoxLayout(GroupBox5);
    gv->setContentsMargins(0, 0, 0, 0);
    ListView1Rows = new RowModel({QString::fromUtf8("名称"), QString::fromUtf8("大小(字节)"),
                                  QString::fromUtf8("修改日期")},
                                 false, this);
    ListView1 = MakeList(GroupBox5, "ListView1", ListView1Rows, true);
    gv->addWidget(ListView1);
    pv->addWidget(GroupBox5, 1);
    v->addWidget(Splitter1, 1);
    Panel130 = Named(new QWidget(TabSheet1), "Panel130");
    auto* sh = new QHBoxLayout(Panel130);
    sh->setContentsMargins(0, 0, 0, 0);
    Gauge1 = Named(new QProgressBar(Panel130), "Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);
    ZhuanTai = Named(new QLabel(QString::fromUtf8("状态栏"), Panel130), "ZhuanTai");
    SXxianshi = Named(new QLabel(QStringLiteral("     "), Panel130), "SXxianshi");
    sh->addWidget(Gauge1);
    sh->addWidget(ZhuanTai, 1);
    sh->addWidget(SXxianshi);
    v->addWidget(Panel130);
  }
  PageControl1->addTab(TabSheet1, QString::fromUtf8("文件管理器"));

  // Tab 2: large files.
  spSkinTabSheet1 = Named(new QWidget, "spSkinTabSheet1");
  {
    auto* v = new QVBoxLayout(spSkinTabSheet1);
    v->setContentsMargins(0, 0, 0, 0);
    Lgxxtool = Named(new QWidget(spSkinTabSheet1), "Lgxxtool");
    auto* h = new QHBoxLayout(Lgxxtool);
    Label1 = Named(new QLabel(QString::fromUtf8("查找文件大于           MB   "), Lgxxtool), "Label1");
    edtMaxMB = Named(new QLineEdit(QStringLiteral("1024"), Lgxxtool), "edtMaxMB");
    Label2 = Named(new QLabel(QString::fromUtf8("查找目录 ："), Lgxxtool), "Label2");
    EditFilePath = Named(new QLineEdit(QStringLiteral("D:\\"), Lgxxtool), "EditFilePath");
    BtnFindMaxFile = Named(new QPushButton(QString::fromUtf8("开始查找"), Lgxxtool), "BtnFindMaxFile");
    btnStop = Named(new QPushButton(QString::fromUtf8("停止查找"), Lgxxtool), "btnStop");
    spSkinButton1 = Named(new QPushButton(QString::fromUtf8("查看目录"), Lgxxtool), "spSkinButton1");
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, edtMaxMB, Label2, EditFilePath, BtnFindMaxFile,
                                                      btnStop, spSkinButton1})
      h->addWidget(w);
    v->addWidget(Lgxxtool);
    MaxFilelistRows = new RowModel({QString::fromUtf8("名称"), QString::fromUtf8("大小(MB)"),
                                    QString::fromUtf8("时间"), QString::fromUtf8("路径")},
                                   true, this);
    MaxFilelist = MakeList(spSkinTabSheet1, "MaxFilelist", MaxFilelistRows, false);
    v->addWidget(MaxFilelist, 1);
    spSkinPanel1 = Named(new QWidget(spSkinTabSheet1), "spSkinPanel1");
    auto* gh = new QHBoxLayout(spSkinPanel1);
    gh->setContentsMargins(0, 0, 0, 0);
    Gauge2 = Named(new QProgressBar(spSkinPanel1), "Gauge2");
    Gauge2->setRange(0, 100);
    Gauge2->setValue(0);
    Gauge2->setTextVisible(false);
    gh->addWidget(Gauge2);
    v->addWidget(spSkinPanel1);
  }
  PageControl1->addTab(spSkinTabSheet1, QString::fromUtf8("大文件查找"));

  // Tab 3: picture types.
  spSkinTabSheet2 = Named(new QWidget, "spSkinTabSheet2");
  {
    auto* v = new QVBoxLayout(spSkinTabSheet2);
    v->setContentsMargins(0, 0, 0, 0);
    spSkinPanel2 = Named(new QWidget(spSkinTabSheet2), "spSkinPanel2");
    auto* h = new QHBoxLayout(spSkinPanel2);
    spSkinStdLabel2 =
        Named(new QLabel(QString::fromUtf8("用于分析没有后缀名的图片类型   "), spSkinPanel2), "spSkinStdLabel2");
    spSkinStdLabel1 = Named(new QLabel(QString::fromUtf8("查找目录 ："), spSkinPanel2), "spSkinStdLabel1");
    PicDirectorPath = Named(new QLineEdit(spSkinPanel2), "PicDirectorPath");
    btnFindPicType = Named(new QPushButton(QString::fromUtf8("开始分析"), spSkinPanel2), "btnFindPicType");
    spSkinButton2 = Named(new QPushButton(QString::fromUtf8("查看文件"), spSkinPanel2), "spSkinButton2");
    for (QWidget* w : std::initializer_list<QWidget*>{spSkinStdLabel2, spSkinStdLabel1, PicDirectorPath,
                                                      btnFindPicType, spSkinButton2})
      h->addWidget(w);
    v->addWidget(spSkinPanel2);
    PicFileListViewRows = new RowModel({QString::fromUtf8("名称"), QString::fromUtf8("大小(字节)"),
                                        QString::fromUtf8("时间"), QString::fromUtf8("类型"),
                                        QString::fromUtf8("路径")},
                                       true, this);
    PicFileListView = MakeList(spSkinTabSheet2, "PicFileListView", PicFileListViewRows, false);
    v->addWidget(PicFileListView, 1);
    spSkinPanel3 = Named(new QWidget(spSkinTabSheet2), "spSkinPanel3");
    auto* sh = new QHBoxLayout(spSkinPanel3);
    Gauge3 = Named(new QProgressBar(spSkinPanel3), "Gauge3");
    Gauge3->setRange(0, 100);
    Gauge3->setValue(0);
    Gauge3->setTextVisible(false);
    spSkinLabel1 = Named(new QLabel(QString::fromUtf8("可以修复没用正确扩展名的图片文件"), spSkinPanel3), "spSkinLabel1");
    btnBatchRename = Named(new QPushButton(QString::fromUtf8("修改修复后缀名"), spSkinPanel3), "btnBatchRename");
    sh->addWidget(Gauge3);
    sh->addWidget(spSkinLabel1, 1);
    sh->addWidget(btnBatchRename);
    v->addWidget(spSkinPanel3);
  }
  PageControl1->addTab(spSkinTabSheet2, QString::fromUtf8("文件图片类型分析"));

  // Tab 4: browser caches.
  spSkinTabSheet3 = Named(new QWidget, "spSkinTabSheet3");
  {
    auto* v = new QVBoxLayout(spSkinTabSheet3);
    spSkinGroupBox2 = Named(new QWidget(spSkinTabSheet3), "spSkinGroupBox2");
    auto* g = new QVBoxLayout(spSkinGroupBox2);
    IEBrowser = Named(new QCheckBox(QStringLiteral("Internet Explorer"), spSkinGroupBox2), "IEBrowser");
    IEBrowser->setChecked(true);
    edtIECachePath = Named(new QLineEdit(spSkinGroupBox2), "edtIECachePath");
    ChromeBrowser = Named(new QCheckBox(QString::fromUtf8("Chrome浏览器"), spSkinGroupBox2), "ChromeBrowser");
    edtChrome = Named(new QLineEdit(spSkinGroupBox2), "edtChrome");
    btnDeleteCacheFile = Named(new QPushButton(QString::fromUtf8("删除"), spSkinGroupBox2), "btnDeleteCacheFile");
    btnOpenFile = Named(new QPushButton(QString::fromUtf8("查看文件"), spSkinGroupBox2), "btnOpenFile");
    for (QWidget* w : std::initializer_list<QWidget*>{IEBrowser, edtIECachePath, ChromeBrowser, edtChrome,
                                                      btnDeleteCacheFile, btnOpenFile})
      g->addWidget(w);
    v->addWidget(spSkinGroupBox2);
    spSkinPanel4 = Named(new QWidget(spSkinTabSheet3), "spSkinPanel4");
    v->addWidget(spSkinPanel4, 1);
  }
  PageControl1->addTab(spSkinTabSheet3, QString::fromUtf8("浏览器缓存管理"));

  // Tab 5: About.
  spSkinTabSheet4 = Named(new QWidget, "spSkinTabSheet4");
  {
    auto* v = new QVBoxLayout(spSkinTabSheet4);
    spSkinPanel5 = Named(new QWidget(spSkinTabSheet4), "spSkinPanel5");
    auto* h = new QHBoxLayout(spSkinPanel5);
    spSkinButton3 = Named(new QPushButton(spSkinPanel5), "spSkinButton3");
    h->addWidget(spSkinButton3);
    v->addWidget(spSkinPanel5);
    v->addStretch(1);
  }
  PageControl1->addTab(spSkinTabSheet4, QString::fromUtf8("关于"));

  PageControl1->setCurrentIndex(3);
  resize(977, 428);
}

}  // namespace zelvo
