// The browser cache tab: opening the cache folders in the system's file browser and emptying
// them.
#include <QCheckBox>
#include <QLineEdit>
#include <vector>

#include "app/UnitMain.h"
#include "cache/CacheTexts.h"
#include "cache/DeleteDirectory.h"
#include "common/Text.h"

namespace zelvo {
namespace {

// Opens the folder named by an edit's text, stripped of surrounding blanks; an empty text opens
// nothing.
void OpenFolderOf(const QLineEdit* edit, Shell& shell) {
  const std::string path = TrimBlanks(edit->text().toStdString());
  if (!path.empty()) shell.Open(path);
}

// Empties the folder named by an edit's text as it stands; a refused text adds a line saying why.
void EmptyFolderOf(const QCheckBox* browser, const QLineEdit* edit, std::vector<std::string>& refused) {
  const std::string dir = edit->text().toStdString();
  const CacheRefusal why = WhyRefused(dir);
  if (why != CacheRefusal::None) {
    refused.push_back(RefusedLine(browser->text().toStdString(), RefusalText(why)));
    return;
  }
  DeleteDirectory(dir);
}

}  // namespace

void TFormMain::btnOpenFileClick() {
  // Chrome first, then Internet Explorer.
  if (ChromeBrowser->isChecked()) OpenFolderOf(edtChrome, services_.shell);
  if (IEBrowser->isChecked()) OpenFolderOf(edtIECachePath, services_.shell);
}

void TFormMain::btnDeleteCacheFileClick() {
  // Internet Explorer first, then Chrome; the notice comes in every case.
  std::vector<std::string> refused;
  if (IEBrowser->isChecked()) EmptyFolderOf(IEBrowser, edtIECachePath, refused);
  if (ChromeBrowser->isChecked()) EmptyFolderOf(ChromeBrowser, edtChrome, refused);
  services_.dialogs.ShowInformation(DeleteNoticeText(refused), kApplicationTitle);
}

}  // namespace zelvo
