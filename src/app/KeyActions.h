#pragma once

#include <QKeyCombination>
#include <QObject>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace zelvo {

// Keys that act on one widget (a list, the tree): a press of a bound key runs its action before
// the widget sees it; other keys reach the widget as before. Owned by the widget.
class KeyActions final : public QObject {
 public:
  explicit KeyActions(QWidget* widget);
  // Binds `key` (with its modifiers; the keypad's Enter counts as Return).
  KeyActions& Bind(QKeyCombination key, std::function<void()> action);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<std::pair<QKeyCombination, std::function<void()>>> bound_;
};

}  // namespace zelvo
