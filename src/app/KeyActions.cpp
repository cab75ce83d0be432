#include "app/KeyActions.h"

#include <QApplication>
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

bool KeyActions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  // While a child of the widget has the focus (the editor of a name in a list), the keys belong
  // to it: the Enter that ends an edit reaches the list too (the editor passes it on), and must
  // not open the row.
  const auto* widget = static_cast<const QWidget*>(watched);
  if (const QWidget* focus = QApplication::focusWidget();
      focus && focus != widget && widget->isAncestorOf(focus))
    return false;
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
