/*
 * Declares the Qt-backed Dialogs, whose boxes are parented to owner_. Until SetOwner is called,
 * owner_ stays null and the boxes open with no parent window.
 */
#pragma once

#include "app/Dialogs.h"

class QWidget;

namespace zelvo {

// The real message boxes, modal over the main window.
class QtDialogs : public Dialogs {
 public:
  // Not owned: the widget must outlive every later dialog call.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  void ShowError(const std::string& text, const std::string& caption) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  bool AskYesNoDefaultNo(const std::string& text, const std::string& caption) override;
  void ShowInformation(const std::string& text, const std::string& caption) override;
  std::string AskSaveFile(const std::string& caption, const std::string& suggestedName,
                          const std::string& filter) override;

 private:
  QWidget* owner_ = nullptr;
};

}  // namespace zelvo
