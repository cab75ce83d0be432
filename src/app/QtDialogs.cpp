#include "app/QtDialogs.h"

#include <QMessageBox>

namespace zelvo {

void QtDialogs::ShowError(const std::string& text, const std::string& caption) {
  QMessageBox::critical(owner_, QString::fromStdString(caption), QString::fromStdString(text));
}

bool QtDialogs::AskYesNo(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, owner_);
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  return box.exec() == QMessageBox::Yes;
}

void QtDialogs::ShowInformation(const std::string& text, const std::string& caption) {
  QMessageBox::information(owner_, QString::fromStdString(caption), QString::fromStdString(text));
}

}  // namespace zelvo
