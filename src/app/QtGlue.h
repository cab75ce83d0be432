#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

// Small pieces of Qt glue that the handlers of several tabs share.
namespace zelvo {

// A UTF-8 core text as a QString, and back.
inline QString ToQ(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQ(const QString& text) {
  return text.toStdString();
}

// Suspends a widget's repainting for as long as it lives; resumed however the scope ends.
class UpdatesSuspended {
 public:
  explicit UpdatesSuspended(QWidget* widget) : widget_(widget), wasEnabled_(widget->updatesEnabled()) {
    widget_->setUpdatesEnabled(false);
  }
  ~UpdatesSuspended() { widget_->setUpdatesEnabled(wasEnabled_); }
  UpdatesSuspended(const UpdatesSuspended&) = delete;
  UpdatesSuspended& operator=(const UpdatesSuspended&) = delete;

 private:
  QWidget* widget_;
  bool wasEnabled_;
};

}  // namespace zelvo
