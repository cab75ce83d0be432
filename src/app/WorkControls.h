#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "app/BackgroundWork.h"

class QAbstractButton;
class QLabel;
class QProgressBar;
class QWidget;

// What a tab shows and locks while its long work runs in the background (see BackgroundWork.h).
namespace zelvo {

// While it lives: `controls` take no input (greyed, each getting back the state it had; or, for
// work that is usually over at once, such as a listing, left looking as they are so that nothing
// flickers), `cancel` is shown and enabled, and Esc pressed anywhere in `window` asks the running
// work to stop, as a click on `cancel` does. At its end the keyboard focus goes back to the
// widget that had it, unless the user moved it meanwhile.
class BusyScope final : public QObject {
 public:
  enum class Look { Greyed, Unchanged };
  BusyScope(QWidget* window, std::vector<QWidget*> controls, QAbstractButton* cancel,
            Look look = Look::Greyed);
  ~BusyScope() override;
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsControl(const QObject* object) const;

  QWidget* window_;
  Look look_;
  std::vector<std::pair<QPointer<QWidget>, bool>> controls_;
  QPointer<QAbstractButton> cancel_;
  QPointer<QWidget> focused_;      // the focus widget when the work began
  bool focusMovedByUser_ = false;  // the user moved the focus while the work ran
};

// The one running job of the window, for the tabs whose work does not lock its controls through
// a BusyScope: while it lives, every control of `jobButtons` (the start and stop buttons of all
// tabs' long work) that is not among `own` is greyed, so that nothing of another tab looks
// active or can change that tab's state; each gets back the state it had.
class JobScope final {
 public:
  JobScope(const std::vector<QWidget*>& jobButtons, const std::vector<QWidget*>& own);
  ~JobScope();
  JobScope(const JobScope&) = delete;
  JobScope& operator=(const JobScope&) = delete;

 private:
  std::vector<std::pair<QPointer<QWidget>, bool>> greyed_;
};

// Shows a snapshot on a tab's gauge and status label: with a known byte total the gauge moves by
// bytes, else with a known item total by items, else it shows that work goes on; the label says
// `doing`, the items (and bytes) done of the totals known, and the entry being handled.
void ShowWorkProgress(QProgressBar* gauge, QLabel* status, const QString& doing,
                      const WorkSnapshot& snapshot);

// A byte count for people: "512 B", "9.0 KB", "10.0 MB", "2.00 GB".
QString ByteText(uint64_t bytes);

}  // namespace zelvo
