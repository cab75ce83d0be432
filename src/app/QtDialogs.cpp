/*
 * Implements Dialogs with Qt message boxes and the save-file dialog, each modal and parented to
 * the widget passed to SetOwner. The std::string texts go through fromStdString and toStdString.
 * The yes/no questions return true only for Yes, so any other way of closing the box counts as No.
 */
#include "app/QtDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace zelvo {

void QtDialogs::ShowError(const std::string& text, const std::string& caption) {
  // Modal over the window: an error icon, the message, and a single OK button.
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok, owner_);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

bool QtDialogs::AskYesNo(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, owner_);
  // This question is kept above other windows while it waits for an answer.
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::AskYesNoDefaultNo(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, owner_);
  // Enter and Escape both answer No, so a reflexive key press never confirms.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void QtDialogs::ShowInformation(const std::string& text, const std::string& caption) {
  // Qt's static helper shows an information icon and a single OK button.
  QMessageBox::information(owner_, QString::fromStdString(caption), QString::fromStdString(text));
}

std::string QtDialogs::AskSaveFile(const std::string& caption, const std::string& suggestedName,
                                   const std::string& filter) {
  // When the user cancels, Qt returns an empty name, which comes back here as an empty string.
  return QFileDialog::getSaveFileName(owner_, QString::fromStdString(caption),
                                      QString::fromStdString(suggestedName), QString::fromStdString(filter))
      .toStdString();
}

}  // namespace zelvo
