// The browser cache tab: opening the cache folders in the system's file browser and emptying
// them, the two classic rows first, then the ticked rows of the list of every cache found.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <vector>

#include "app/BackgroundWork.h"
#include "app/FailureWords.h"
#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/UnitCommonFunc.h"
#include "app/UnitMain.h"
#include "app/WorkControls.h"
#include "cache/CacheTexts.h"
#include "cache/DeleteDirectory.h"
#include "cache/FolderTally.h"
#include "cache/ProtectedPlaces.h"
#include "cache/RunningBrowsers.h"
#include "cache/form/CacheTab.h"
#include "common/Text.h"
#include "platform/Processes.h"

namespace zelvo {
namespace {

// Opens the folder named by an edit's text, stripped of surrounding blanks; an empty text opens
// nothing.
void OpenFolderOf(const QLineEdit* edit, Shell& shell) {
  const std::string path = TrimBlanks(FromQ(edit->text()));
  if (!path.empty()) shell.Open(path);
}

// A folder that "删除" is to empty, and what became of it.
struct Target {
  std::string label;  // what the notices call it
  std::string path;
  BrowserCache cache;  // the browser whose cache it is (browser "" for Internet Explorer's row)
  FolderTally before;
  FolderTally after;
  bool reached = false;  // the emptying got to it and went through it to the end
  Failure left;          // the first thing that stayed in it, if any
};

// A classic row's folder was found by the program while the row still shows what the registry
// lookup or the cache finder gave; otherwise the user typed it.
EmptyOrigin OriginOf(const std::string& dir, const std::function<std::string()>& lookup,
                     const CacheTab& found) {
  for (const CacheTab::Entry& e : found.Entries())
    if (e.cache.path == dir) return EmptyOrigin::Found;
  try {
    if (lookup() == dir) return EmptyOrigin::Found;
  } catch (const std::exception&) {
    // A value of the wrong type names nothing.
  }
  return EmptyOrigin::Typed;
}

// Shows a run's progress in the tab's gauge and status.
void ShowProgress(QProgressBar* gauge, QLabel* status, const char* doing, const WorkSnapshot& s) {
  if (s.totalItems > 0)
    gauge->setValue(static_cast<int>(std::min<uint64_t>(100, s.items * 100 / s.totalItems)));
  status->setText(QString::fromUtf8(doing) + ToQ(FormatThousands(s.items)) + QString::fromUtf8(" 个 ") +
                  ToQ(s.current));
}

}  // namespace

void TFormMain::FindBrowserCachesForTab() {
  FoundCaches->Find(CacheRoots::FromEnvironment(), CacheStatus);
#ifndef _WIN32
  // Without a Chrome entry in the registry stand-in, the Chrome row shows Chrome's real cache
  // folder where there is one.
  if (FromQ(edtChrome->text()) == kChromeNotFound)
    for (const CacheTab::Entry& e : FoundCaches->Entries())
      if (e.cache.browser == "chrome" && e.cache.kind == kKindCache) {
        edtChrome->setText(ToQ(e.cache.path));
        break;
      }
#endif
}

void TFormMain::btnOpenFileClick() {
  // Chrome first, then Internet Explorer, then the ticked rows of the list.
  if (ChromeBrowser->isChecked()) OpenFolderOf(edtChrome, services_.shell);
  if (IEBrowser->isChecked()) OpenFolderOf(edtIECachePath, services_.shell);
  for (int row : FoundCaches->TickedRows())
    services_.shell.Open(FoundCaches->Entries().at(static_cast<std::size_t>(row)).cache.path);
}

void TFormMain::btnCacheRefreshClick() {
  // Not while the tab empties folders: the rows are its targets.
  if (BackgroundWorkRunning()) return;
  FindBrowserCachesForTab();
}

void TFormMain::btnCacheCancelClick() {
  StopBackgroundWork();
}

void TFormMain::btnDeleteCacheFileClick() {
  if (BackgroundWorkRunning()) return;
  // Internet Explorer first, then Chrome, then the ticked rows. What may not be emptied is
  // refused, with its reason, before any question.
  std::vector<std::string> refused;
  std::vector<Target> targets;
  const ProtectedPlaces places = PlacesForEmptying(services_.programFolder);
  const std::vector<ProcessInfo> processes = UserProcesses();
  auto classicRow = [&](const QCheckBox* box, const QLineEdit* edit, const char* browser,
                        const std::function<std::string()>& lookup) {
    if (!box->isChecked()) return;
    const std::string dir = FromQ(edit->text());
    BrowserCache cache;
    cache.browser = browser ? browser : "";
    cache.kind = kKindCache;
    cache.path = dir;
    std::string why = WhyNotEmptied(dir, OriginOf(dir, lookup, *FoundCaches), places);
    if (why.empty() && browser) why = WhyInUse(cache, processes);
    if (!why.empty())
      refused.push_back(RefusedLine(FromQ(box->text()), why));
    else
      targets.push_back({FromQ(box->text()), dir, cache, {}, {}, false, {}});
  };
  classicRow(IEBrowser, edtIECachePath, nullptr, [&] { return GetIECachePath(services_.registry); });
  classicRow(ChromeBrowser, edtChrome, "chrome", [&] { return GetChromeCachePath(services_.registry); });
  for (int row : FoundCaches->TickedRows()) {
    const BrowserCache& cache = FoundCaches->Entries().at(static_cast<std::size_t>(row)).cache;
    std::string why = WhyInUse(cache, processes);
    if (why.empty()) why = WhyNotEmptied(cache.path, EmptyOrigin::Found, places);
    if (!why.empty())
      refused.push_back(RefusedLine(CacheTab::Label(cache), why));
    else
      targets.push_back({CacheTab::Label(cache), cache.path, cache, {}, {}, false, {}});
  }

  if (!targets.empty()) {
    // The long work: counting, then (after Yes) emptying, on a worker thread with progress and
    // Cancel; the controls that could interfere wait.
    FoundCaches->StopCounting();
    QWidget* quiet[] = {spSkinGroupBox2, CacheListView, btnCacheRefresh};
    for (QWidget* w : quiet) w->setEnabled(false);
    btnCacheCancel->setEnabled(true);
    btnCacheCancel->setFocus();
    const JobScope job(JobButtons(), {btnDeleteCacheFile, btnCacheCancel});
    struct Restore {
      QWidget* const* widgets;
      std::size_t n;
      QPushButton* cancel;
      ~Restore() {
        for (std::size_t i = 0; i < n; ++i) widgets[i]->setEnabled(true);
        cancel->setEnabled(false);
      }
    } restore{quiet, std::size(quiet), btnCacheCancel};

    WindowProgress counting;
    const bool ran = RunInBackground(
        counting,
        [&] {
          for (Target& t : targets) {
            if (counting.StopRequested()) break;
            t.before = TallyFolder(t.path, &counting);
          }
        },
        [&](const WorkSnapshot& s) { ShowProgress(CacheGauge, CacheStatus, "正在统计: ", s); });
    if (!ran) return;
    if (counting.StopRequested()) {
      CacheGauge->setValue(0);
      CacheStatus->setText(QString::fromUtf8("已取消,没有删除任何文件"));
      FoundCaches->Refresh();
      return;
    }
    std::vector<FolderToEmpty> folders;
    for (const Target& t : targets) folders.push_back({t.label, t.path, t.before.files, t.before.bytes});
    CacheGauge->setValue(0);
    CacheStatus->setText(ToQ(CountedText(folders)));
    // The rows that will be skipped are named before the user answers.
    if (!services_.dialogs.AskYesNoDefaultNo(ConfirmEmptyText(folders, refused), kApplicationTitle)) {
      CacheGauge->setValue(0);
      CacheStatus->setText(QString::fromUtf8("没有删除任何文件"));
      FoundCaches->Refresh();
      return;
    }
    // A browser started while the question waited is not emptied either.
    const std::vector<ProcessInfo> nowRunning = UserProcesses();
    std::erase_if(targets, [&](const Target& t) {
      if (t.cache.browser.empty()) return false;
      const std::string why = WhyInUse(t.cache, nowRunning);
      if (!why.empty()) refused.push_back(RefusedLine(t.label, why));
      return !why.empty();
    });

    WindowProgress emptying;
    uint64_t totalFiles = 0, totalBytes = 0;
    for (const Target& t : targets) {
      totalFiles += t.before.files;
      totalBytes += t.before.bytes;
    }
    emptying.Total(totalFiles, totalBytes);
    RunInBackground(
        emptying,
        [&] {
          for (Target& t : targets) {
            if (emptying.StopRequested()) break;
            t.left = DeleteDirectory(t.path, &emptying).failure;
            t.reached = !emptying.StopRequested();
            t.after = TallyFolder(t.path, nullptr);
          }
        },
        [&](const WorkSnapshot& s) { ShowProgress(CacheGauge, CacheStatus, "正在删除: ", s); });
    uint64_t freed = 0;
    std::size_t finished = 0;
    for (const Target& t : targets) {
      if (t.before.bytes > t.after.bytes) freed += t.before.bytes - t.after.bytes;
      if (t.reached) ++finished;
      if (!t.left.empty()) refused.push_back(LeftLine(t.label, FailureWords(t.left)));
    }
    FoundCaches->Refresh();
    if (emptying.StopRequested()) {
      CacheGauge->setValue(0);
      CacheStatus->setText(ToQ(CancelledText(freed, targets.size() - finished)));
      return;
    }
    CacheGauge->setValue(100);
    CacheStatus->setText(ToQ(FreedText(freed, finished)));
  }
  services_.dialogs.ShowInformation(DeleteNoticeText(refused), kApplicationTitle);
}

}  // namespace zelvo
