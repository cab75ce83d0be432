#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include "app/DesktopHotkeys.h"
#include "app/Logging.h"
#include "app/QtDialogs.h"
#include "app/QtTranslation.h"
#include "app/Skin.h"
#include "app/UnitMain.h"
#include "app/WindowPlace.h"
#include "platform/Fs.h"

#if defined(ZELVO_WEB_VIEW) && !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

// Chromium (the About tab's browser) refuses to start as root unless its sandbox is switched off.
void AllowWebViewAsRoot() {
#if defined(ZELVO_WEB_VIEW) && !defined(_WIN32)
  if (geteuid() != 0) return;
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (flags.contains("--no-sandbox")) return;
  if (!flags.isEmpty()) flags += ' ';
  flags += "--no-sandbox";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  AllowWebViewAsRoot();
#ifdef ZELVO_WEB_VIEW
  // The web view shares its drawing contexts with the window; this must be set before the
  // application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
  QApplication app(argc, argv);
  zelvo::InstallQtTranslation();
  QApplication::setApplicationName(QString::fromUtf8(zelvo::kApplicationTitle));
  QApplication::setStyle(zelvo::skin::CreateStyle());
  zelvo::StartLogging();

  auto shell = zelvo::CreateSystemShell();
  auto registry = zelvo::CreateSystemRegistry();
  auto volumes = zelvo::CreateSystemVolumeSource();
  zelvo::QtDialogs dialogs;
  // System-wide hotkeys of this desktop; made after the application object (it uses its display
  // connection) and destroyed after the window.
  auto hotkeys = zelvo::CreateDesktopHotkeyRegistrar();
  zelvo::TFormMain window(
      zelvo::Services{*shell, dialogs, *registry, *volumes, *hotkeys, zelvo::fs::ProgramFolder()});
  zelvo::FormMain = &window;
  dialogs.SetOwner(&window);
  // The defined start place, where the window fits on the screen there.
  zelvo::PlaceOnScreen(window, QPoint(238, 238));
  window.show();
  // `zelvo FOLDER` starts on that folder.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1)
    window.ShowFolder(QDir::toNativeSeparators(QFileInfo(arguments.at(1)).absoluteFilePath()).toStdString());
  const int code = QApplication::exec();
  zelvo::FormMain = nullptr;
  return code;
}
