#include "app/WorkControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>

namespace zelvo {
namespace {

// The gauge's range while it moves by a fraction of a total.
constexpr int kGaugeSteps = 1000;

}  // namespace

BusyScope::BusyScope(QWidget* window, std::vector<QWidget*> controls, QAbstractButton* cancel, Look look)
    : window_(window), look_(look), cancel_(cancel), focused_(QApplication::focusWidget()) {
  for (QWidget* control : controls) {
    controls_.emplace_back(control, control->isEnabled());
    if (look_ == Look::Greyed) control->setEnabled(false);
  }
  if (cancel_) {
    cancel_->setEnabled(true);
    cancel_->show();
  }
  qApp->installEventFilter(this);
}

BusyScope::~BusyScope() {
  qApp->removeEventFilter(this);
  if (cancel_) cancel_->hide();
  if (look_ == Look::Greyed)
    for (auto& [control, wasEnabled] : controls_)
      if (control) control->setEnabled(wasEnabled);
  // The keyboard focus goes back where it was (the list, so that Backspace and Delete work at
  // once), unless the user put it elsewhere meanwhile: greying the controls and hiding Cancel
  // moved it away.
  if (focused_ && !focusMovedByUser_ && focused_->isEnabled() && focused_->isVisible() &&
      QApplication::focusWidget() != focused_)
    focused_->setFocus(Qt::OtherFocusReason);
}

bool BusyScope::IsControl(const QObject* object) const {
  for (const QObject* o = object; o; o = o->parent())
    for (const auto& entry : controls_)
      if (entry.first == o) return true;
  return false;
}

bool BusyScope::eventFilter(QObject* watched, QEvent* event) {
  // Greying the focused control moves the focus on as a Tab would; only a click or a Tab key of
  // the user's own counts as the user moving it.
  if (event->type() == QEvent::FocusIn && watched->isWidgetType() && watched != cancel_) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) focusMovedByUser_ = true;
  }
  if (event->type() == QEvent::KeyPress) {
    const int pressed = static_cast<QKeyEvent*>(event)->key();
    if (pressed == Qt::Key_Tab || pressed == Qt::Key_Backtab) focusMovedByUser_ = true;
  }
  if (look_ == Look::Unchanged) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyRelease:
      case QEvent::ContextMenu:
        if (IsControl(watched)) return true;
        break;
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape && IsControl(watched)) return true;
        break;
      default:
        break;
    }
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (key->key() != Qt::Key_Escape || !widget || widget->window() != window_->window()) return false;
  StopBackgroundWork();
  return true;
}

JobScope::JobScope(const std::vector<QWidget*>& jobButtons, const std::vector<QWidget*>& own) {
  for (QWidget* button : jobButtons) {
    if (std::find(own.begin(), own.end(), button) != own.end()) continue;
    greyed_.emplace_back(button, button->isEnabled());
    button->setEnabled(false);
  }
}

JobScope::~JobScope() {
  for (auto& [button, wasEnabled] : greyed_)
    if (button) button->setEnabled(wasEnabled);
}

QString ByteText(uint64_t bytes) {
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
  const double kb = static_cast<double>(bytes) / 1024.0;
  if (kb < 1024) return QString::number(kb, 'f', 1) + QStringLiteral(" KB");
  const double mb = kb / 1024.0;
  if (mb < 1024) return QString::number(mb, 'f', 1) + QStringLiteral(" MB");
  return QString::number(mb / 1024.0, 'f', 2) + QStringLiteral(" GB");
}

void ShowWorkProgress(QProgressBar* gauge, QLabel* status, const QString& doing, const WorkSnapshot& s) {
  QString text = doing;
  if (s.totalBytes > 0) {
    gauge->setRange(0, kGaugeSteps);
    gauge->setValue(static_cast<int>(std::min<uint64_t>(s.bytes, s.totalBytes) * kGaugeSteps / s.totalBytes));
  } else if (s.totalItems > 0) {
    gauge->setRange(0, kGaugeSteps);
    gauge->setValue(static_cast<int>(std::min<uint64_t>(s.items, s.totalItems) * kGaugeSteps / s.totalItems));
  } else {
    // The total is not known: the bar stays empty and the status line counts (a busy bar would
    // cost the window's thread a repaint at every animation frame).
    gauge->setRange(0, kGaugeSteps);
    gauge->setValue(0);
  }
  text += QString::fromUtf8(" %1").arg(s.items);
  if (s.totalItems > 0) text += QStringLiteral(" / %1").arg(s.totalItems);
  text += QString::fromUtf8(" 项");
  if (s.bytes > 0 || s.totalBytes > 0) {
    text += QStringLiteral(", ") + ByteText(s.bytes);
    if (s.totalBytes > 0) text += QStringLiteral(" / ") + ByteText(s.totalBytes);
  }
  if (!s.current.empty()) text += QString::fromUtf8("：") + QString::fromStdString(s.current);
  status->setText(text);
}

}  // namespace zelvo
