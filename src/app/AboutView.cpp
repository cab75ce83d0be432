/*
 * The About tab's browser widget, in one of two builds. The constructor only lays out an empty
 * white column; the first Navigate creates the browser. In the text-browser build, Navigate shows
 * the built-in page at once and reports PageShown(true). In the web build, Navigate starts a load,
 * and LoadingChanged follows it: a failed load swaps in BuiltInPage, and a successful load of the
 * requested address reports PageShown(false). In both builds, a right-click goes through
 * UseOwnContextMenu to MakeContextMenu.
 */
#include "app/AboutView.h"

#include <QMenu>
#include <QVBoxLayout>
#ifdef ZELVO_WEB_VIEW
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#else
#include <QTextBrowser>
#endif

#include "app/MakerSite.h"
#include "app/UnitMain.h"

namespace zelvo {

// Zero margins let the browser added later fill the tab. The white, auto-filled palette keeps the
// tab white while no browser exists yet.
AboutView::AboutView(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

#ifndef ZELVO_WEB_VIEW

void AboutView::Navigate(const QUrl& url) {
  // The browser is created once. Without this check, each call would stack another widget in the
  // layout and connect its signals again.
  if (!browser_) {
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("AboutBrowser"));
    browser_->setFrameShape(QFrame::NoFrame);
    // Links go to the system's web browser (through the window), never into this one.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    layout()->addWidget(browser_);
    connect(browser_, &QTextBrowser::anchorClicked, this, &AboutView::LinkChosen);
    UseOwnContextMenu();
  }
  requested_ = url;
  // This browser never loads the address itself, so every navigation ends on the built-in page.
  builtIn_ = true;
  browser_->setHtml(BuiltInPage());
  emit PageShown(true);
}

#else

void AboutView::Navigate(const QUrl& url) {
  if (!browser_) {
    browser_ = new QWebEngineView(this);
    browser_->setObjectName(QStringLiteral("AboutBrowser"));
    // A failed load leaves the view as it was, for the built-in page to take its place; the
    // engine's own (English) error page never shows, not even for a moment.
    browser_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    layout()->addWidget(browser_);
    connect(browser_->page(), &QWebEnginePage::loadingChanged, this, &AboutView::LoadingChanged);
    UseOwnContextMenu();
  }
  requested_ = url;
  // This stays false unless LoadingChanged later sees the load fail.
  builtIn_ = false;
  browser_->load(url);
}

void AboutView::LoadingChanged(const QWebEngineLoadingInfo& info) {
  if (loadingBuiltIn_) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
    loadingBuiltIn_ = false;
    emit PageShown(true);
    return;
  }
  if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
    builtIn_ = false;  // a link followed from the built-in page leaves it
    return;
  }
  // A load that succeeds but produced the engine's error page counts as failed too.
  const bool failed = info.status() == QWebEngineLoadingInfo::LoadFailedStatus ||
                      (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && info.isErrorPage());
  // A load given up for a newer one (net::ERR_ABORTED) is no failure to show: the newer load
  // tells how it ends.
  constexpr int kAborted = -3;
  const bool aborted =
      info.errorDomain() != QWebEngineLoadingInfo::HttpErrorDomain && info.errorCode() == kAborted;
  if (failed && !aborted) {
    // The page asked for, or one a link on it leads to: the built-in page takes its place.
    builtIn_ = true;
    loadingBuiltIn_ = true;
    // Giving a base URL lets the page's links and mailto address resolve from a blank origin
    // instead of the failed address.
    browser_->setHtml(BuiltInPage(), QUrl(QStringLiteral("about:blank")));
  } else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && info.url() == requested_) {
    emit PageShown(false);
  }
}

#endif

void AboutView::UseOwnContextMenu() {
  browser_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(browser_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = MakeContextMenu();
    // Each right-click builds a new menu, so deleting it on close keeps menus from piling up under
    // this widget.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(browser_->mapToGlobal(at));
  });
}

QMenu* AboutView::MakeContextMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("AboutMenu"));
#ifdef ZELVO_WEB_VIEW
  QAction* back = menu->addAction(QString::fromUtf8("后退"), browser_, &QWebEngineView::back);
  // The enabled state is taken when the menu is built, from the history and selection at that
  // moment.
  back->setEnabled(browser_->history()->canGoBack());
  QAction* copy = menu->addAction(QString::fromUtf8("复制"), this,
                                  [this] { browser_->page()->triggerAction(QWebEnginePage::Copy); });
  copy->setEnabled(browser_->hasSelection());
#else
  QAction* back = menu->addAction(QString::fromUtf8("后退"), browser_, &QTextBrowser::backward);
  back->setEnabled(browser_->isBackwardAvailable());
  QAction* copy = menu->addAction(QString::fromUtf8("复制"), browser_, &QTextBrowser::copy);
  copy->setEnabled(browser_->textCursor().hasSelection());
#endif
  return menu;
}

// The arguments fill %1 title, %2 support address (link and text), %3 host as the link text, and
// %4 home-page URL as the href. Each is HTML-escaped so that characters like & or < in them cannot
// break the markup.
QString AboutView::BuiltInPage() {
  const QString title = QString::fromUtf8(kWindowCaption);
  const QString support = QString::fromLatin1(kSupportAddress);
  const QString host = QString::fromLatin1(kMakerHost);
  return QString::fromUtf8(R"(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>关于</title>
<style>
  html { background: linear-gradient(#ffffff, #eef3f9) fixed; height: 100%; }
  body { margin: 0; padding: 24px 12px; font-family: "SimSun", "WenQuanYi Micro Hei", sans-serif;
         font-size: 13px; color: #1b3352; }
  .card { max-width: 640px; margin: 0 auto; background: #ffffff; border: 1px solid #c3d1e2;
          border-radius: 6px; box-shadow: 0 2px 10px rgba(31, 78, 134, 0.12); overflow: hidden; }
  .head { background: linear-gradient(#3e7cc0, #2a62a0); background-color: #2a62a0; color: #ffffff;
          padding: 16px 22px; }
  .head h1 { margin: 0; font-size: 20px; }
  .head p { margin: 6px 0 0; opacity: 0.85; }
  .body { padding: 14px 22px 18px; line-height: 1.7; }
  ul { margin: 6px 0 10px 18px; padding: 0; }
  .note { color: #6a7f99; font-size: 12px; border-top: 1px solid #e1e8f1; padding-top: 8px; }
</style></head>
<body><div class="card">
  <div class="head"><h1>%1</h1><p>电脑文件管理小工具</p></div>
  <div class="body">
    <ul>
      <li>文件管理器：浏览磁盘与文件夹，复制、粘贴、删除文件</li>
      <li>大文件查找：找出超过指定大小的文件</li>
      <li>文件图片类型分析：按文件内容识别图片类型并修复扩展名</li>
      <li>浏览器缓存管理：查看并清理浏览器缓存</li>
    </ul>
    <p>技术支持：<a href="mailto:%2">%2</a></p>
    <p class="note">暂时无法打开产品主页（<a href="%4">%3</a>），这里显示的是本程序自带的说明。</p>
  </div>
</div></body></html>)")
      .arg(title.toHtmlEscaped(), support.toHtmlEscaped(), host.toHtmlEscaped(),
           QString::fromLatin1(kHomePageUrl).toHtmlEscaped());
}

}  // namespace zelvo
