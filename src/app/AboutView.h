#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineLoadingInfo;
class QWebEngineView;

namespace zelvo {

// The About tab's web browser. The browser itself (a QWebEngineView, which starts Chromium) is
// made the first time a page is asked for, so that the program starts fast and the tab stays
// empty until it is first chosen. A page that cannot be loaded is replaced by a small About page
// of this program that the program carries inside, instead of the browser's error page.
class AboutView : public QWidget {
  Q_OBJECT

 public:
  explicit AboutView(QWidget* parent = nullptr);

  // Loads `url`, making the browser first if it does not exist yet.
  void Navigate(const QUrl& url);

  // The browser; nullptr until the first Navigate.
  QWebEngineView* Browser() const { return browser_; }
  // The address last asked for.
  QUrl RequestedUrl() const { return requested_; }
  // True while the built-in About page stands in for a page that failed to load.
  bool ShowsBuiltInPage() const { return builtIn_; }

  // The built-in About page (HTML).
  static QString BuiltInPage();

 signals:
  // A navigation has ended: either the page loaded, or the built-in page took its place.
  void PageShown(bool builtIn);

 private:
  void LoadingChanged(const QWebEngineLoadingInfo& info);

  QWebEngineView* browser_ = nullptr;
  QUrl requested_;
  bool builtIn_ = false;
};

}  // namespace zelvo
