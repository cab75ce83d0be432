/*
 * Builds the main window and routes every control event, shortcut and link through Guard, so an
 * exception from a handler becomes an error box instead of ending the program. The controls must
 * exist before handlers, keys, menus and hotkeys are connected to them. The first show finishes
 * the layout, fills in the cache paths and default folders, and starts the cache search. Closing
 * asks a large-file walk and any background work to stop.
 */
#include "app/UnitMain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include "app/AboutView.h"
#include "app/BackgroundWork.h"
#include "app/MakerSite.h"
#include "app/RowModel.h"
#include "app/UnitCommonFunc.h"
#include "pictures/PictureScan.h"

namespace zelvo {

// Starts as null; the constructor shown here does not set it.
TFormMain* FormMain = nullptr;

// The order matters: the connect steps use control pointers that stay null until BuildLayout
// creates them.
TFormMain::TFormMain(Services services, QWidget* parent) : QWidget(parent), services_(std::move(services)) {
  BuildLayout();
  ConnectHandlers();
  ConnectKeysAndMenus();
  BuildHotKeys();
}

TFormMain::~TFormMain() = default;

void TFormMain::ConnectHandlers() {
  // Every event reaches its handler through Guard(), so that an error escaping a handler is shown
  // in the error box and the program goes on.
  auto click = [this](QAbstractButton* button, void (TFormMain::*handler)()) {
    // Taking the handler as a member pointer lets one lambda serve every button; Guard catches any
    // std::exception it throws.
    connect(button, &QAbstractButton::clicked, this, [this, handler] { Guard([&] { (this->*handler)(); }); });
  };
  auto doubleClick = [this](QTableView* view, void (TFormMain::*handler)()) {
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this, handler] { Guard([&] { (this->*handler)(); }); });
  };
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { Guard([&] { PageControl1Change(); }); });
  connect(TreeView1, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { Guard([&] { TreeView1Change(current); }); });
  doubleClick(ListView1, &TFormMain::ListView1DblClick);
  click(FileToolButton1, &TFormMain::FileToolButton1Click);
  click(FileToolButton2, &TFormMain::FileToolButton2Click);
  click(FileToolButton3, &TFormMain::FileToolButton3Click);
  click(FileToolButton4, &TFormMain::FileToolButton4Click);
  click(FileToolButton9, &TFormMain::FileToolButton9Click);
  click(BtnFindMaxFile, &TFormMain::BtnFindMaxFileClick);
  click(btnStop, &TFormMain::btnStopClick);
  click(spSkinButton1, &TFormMain::spSkinButton1Click);
  doubleClick(MaxFilelist, &TFormMain::MaxFilelistDblClick);
  click(btnFindPicType, &TFormMain::btnFindPicTypeClick);
  click(spSkinButton2, &TFormMain::spSkinButton2Click);
  doubleClick(PicFileListView, &TFormMain::PicFileListViewDblClick);
  click(btnBatchRename, &TFormMain::btnBatchRenameClick);
  click(PicCancel, &TFormMain::PicCancelClick);
  click(btnOpenFile, &TFormMain::btnOpenFileClick);
  click(btnDeleteCacheFile, &TFormMain::btnDeleteCacheFileClick);
  click(btnCacheCancel, &TFormMain::btnCacheCancelClick);
  // WidgetWithChildrenShortcut makes Esc and F5 fire only while the focus is inside the cache tab,
  // so other tabs keep those keys for their own use.
  auto* cacheEsc = new QShortcut(QKeySequence(Qt::Key_Escape), spSkinTabSheet3, nullptr, nullptr,
                                 Qt::WidgetWithChildrenShortcut);
  connect(cacheEsc, &QShortcut::activated, this, [this] { Guard([&] { btnCacheCancelClick(); }); });
  click(btnCacheRefresh, &TFormMain::btnCacheRefreshClick);
  auto* cacheF5 = new QShortcut(QKeySequence(Qt::Key_F5), spSkinTabSheet3, nullptr, nullptr,
                                Qt::WidgetWithChildrenShortcut);
  connect(cacheF5, &QShortcut::activated, this, [this] { Guard([&] { btnCacheRefreshClick(); }); });
  click(spSkinButton3, &TFormMain::spSkinButton3Click);
  // A link on the About tab's text browser opens in the system's web browser.
  connect(wb1, &AboutView::LinkChosen, this,
          [this](const QUrl& url) { Guard([&] { services_.shell.Open(url.toString().toStdString()); }); });
}

void TFormMain::ShowErrorBox(const std::exception& error) {
  std::string text = error.what();
  // The unsigned cast makes UTF-8 bytes (0x80 and up) sort above '.', so text ending in a letter
  // or Chinese character gets a period. Text ending in '.', ',', '!' or a space is left as it is.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
  services_.dialogs.ShowError(text, kApplicationTitle);
}

void TFormMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // showEvent arrives at every show of the window; shown_ limits the layout and start-up work to
  // the first one.
  if (shown_) return;
  shown_ = true;
  FinishLayout();
  Guard([this] { FormShow(); });
}

void TFormMain::closeEvent(QCloseEvent* event) {
  // Searching stays true while a stopped walk unwinds, so setting StopSearch again at that point
  // changes nothing.
  if (Searching) StopSearch = 1;
  // Long work stops at its next entry or chunk; its handler then finishes as after a Cancel.
  StopBackgroundWork();
  QWidget::closeEvent(event);
}

void TFormMain::FormShow() {
  edtIECachePath->setText(QString::fromStdString(GetIECachePath(services_.registry)));
  edtChrome->setText(QString::fromStdString(GetChromeCachePath(services_.registry)));
  PicDirectorPath->setText(QString::fromStdString(services_.programFolder));
  EditFilePath->setText(QString::fromStdString(services_.programFolder));
  FindBrowserCachesForTab();
}

void TFormMain::PageControl1Change() {
  // Each visit of the About tab loads the product page again; the outcome is not reported.
  if (PageControl1->currentIndex() == 4) wb1->Navigate(QUrl(QString::fromLatin1(kProductPageUrl)));
}

void TFormMain::spSkinButton3Click() {
  services_.shell.Open(kHomePageUrl);
}

}  // namespace zelvo
