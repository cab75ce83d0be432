#pragma once

#include <QUrl>
#include <QWidget>

#ifdef ZELVO_WEB_VIEW
class QMenu;
class QWebEngineLoadingInfo;
class QWebEngineView;
#else
class QMenu;
class QTextBrowser;
#endif

namespace zelvo {

// The About tab's web browser. The browser itself (a QWebEngineView, which starts Chromium) is
// made the first time a page is asked for, so that the program starts fast and the tab stays
// empty until it is first chosen. A page that cannot be loaded (the one asked for, or one that a
// link on it leads to) is replaced by a small About page of this program that the program
// carries inside; the browser's own error page is never shown. Its right-click menu is the
// program's own, in Chinese.
//
// Where Qt has no web view (Qt for Windows built with MinGW), the browser is a text browser that
// shows the built-in About page for every address; a link chosen on it is reported through
// LinkChosen, for the window to hand to the system's web browser.
class AboutView : public QWidget {
  Q_OBJECT

 public:
  explicit AboutView(QWidget* parent = nullptr);

  // Loads `url`, making the browser first if it does not exist yet.
  void Navigate(const QUrl& url);

#ifdef ZELVO_WEB_VIEW
  using BrowserWidget = QWebEngineView;
#else
  using BrowserWidget = QTextBrowser;
#endif
  // The browser; nullptr until the first Navigate.
  BrowserWidget* Browser() const {
    return browser_;
  }
  // The address last asked for.
  QUrl RequestedUrl() const {
    return requested_;
  }
  // True while the built-in About page stands in for a page that failed to load.
  bool ShowsBuiltInPage() const {
    return builtIn_;
  }

  // The built-in About page (HTML).
  static QString BuiltInPage();

  // The browser's own right-click menu, in Chinese and with only what makes sense here: back
  // (where there is a page to go back to) and copy (where text is selected). The caller owns it.
  QMenu* MakeContextMenu();

 signals:
  // A navigation has ended: either the page loaded, or the built-in page took its place.
  void PageShown(bool builtIn);
  // A link was chosen on the text browser's page (builds without a web view).
  void LinkChosen(const QUrl& url);

 private:
#ifdef ZELVO_WEB_VIEW
  void LoadingChanged(const QWebEngineLoadingInfo& info);
#endif

  // Makes the browser's right-click show MakeContextMenu().
  void UseOwnContextMenu();

  BrowserWidget* browser_ = nullptr;
  QUrl requested_;
  bool builtIn_ = false;
#ifdef ZELVO_WEB_VIEW
  bool loadingBuiltIn_ = false;  // the built-in page is being put in place
#endif
};

}  // namespace zelvo
