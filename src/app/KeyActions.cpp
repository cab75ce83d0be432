#include "app/KeyActions.h"

#include <QKeyEvent>
#include <QWidget>

namespace zelvo {

KeyActions::KeyActions(QWidget* widget) : QObject(widget) {
  widget->installEventFilter(this);
}

KeyActions& KeyActions::Bind(QKeyCombination key, std::function<void()> action) {
  bound_.emplace_back(key, std::move(action));
  return *this;
}

bool KeyActions::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  auto* press = static_cast<QKeyEvent*>(event);
  int key = press->key();
  if (key == Qt::Key_Enter) key = Qt::Key_Return;
  // The keypad modifier is not part of a binding.
  const Qt::KeyboardModifiers modifiers = press->modifiers() & ~Qt::KeypadModifier;
  for (const auto& [combination, action] : bound_) {
    if (combination.key() != key || combination.keyboardModifiers() != modifiers) continue;
    // A shortcut elsewhere must not take a bound key away from this widget.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    action();
    return true;
  }
  return false;
}

}  // namespace zelvo
