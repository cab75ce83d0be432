#pragma once

#include <string>

namespace zelvo {

// The window's modal message boxes. The program passes Qt message boxes; tests pass a fake that
// records what was shown and gives scripted answers.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The application-wide error box: error icon, one OK button.
  virtual void ShowError(const std::string& text, const std::string& caption) = 0;

  // A top-most question with Yes and No buttons; true only for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;

  // A question before something is destroyed: Yes and No, with No the default button (Enter
  // and Esc answer No); true only for Yes.
  virtual bool AskYesNoDefaultNo(const std::string& text, const std::string& caption) = 0;

  // An information box with one OK button; returns when it has been closed.
  virtual void ShowInformation(const std::string& text, const std::string& caption) = 0;

  // The save dialog: asks where to write a new file (offering `suggestedName`; `filter` as
  // "CSV (*.csv)"), asking before an existing file is replaced. "" when cancelled.
  virtual std::string AskSaveFile(const std::string& caption, const std::string& suggestedName,
                                  const std::string& filter) = 0;
};

}  // namespace zelvo
