#include <QApplication>

#include "app/QtDialogs.h"
#include "app/UnitMain.h"
#include "platform/Fs.h"

namespace {

// Until a system-wide registrar is available here, every combination is refused: entries stay
// waiting, silently.
class NoHotkeys : public zelvo::HotkeyRegistrar {
 public:
  bool Register(int, unsigned, unsigned) override { return false; }
  bool Unregister(int) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(zelvo::kApplicationTitle));
  QApplication::setApplicationDisplayName(QString::fromUtf8(zelvo::kApplicationTitle));

  auto shell = zelvo::CreateSystemShell();
  auto registry = zelvo::CreateSystemRegistry();
  auto volumes = zelvo::CreateSystemVolumeSource();
  zelvo::QtDialogs dialogs;
  NoHotkeys hotkeys;
  zelvo::TFormMain window(zelvo::Services{*shell, dialogs, *registry, *volumes, hotkeys,
                                          zelvo::fs::ProgramFolder()});
  zelvo::FormMain = &window;
  dialogs.SetOwner(&window);
  window.move(238, 238);
  window.show();
  const int code = QApplication::exec();
  zelvo::FormMain = nullptr;
  return code;
}
