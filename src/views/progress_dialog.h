// The modeless "しばらくお待ちください" window with a message and a progress bar.
#pragma once

#include "res/dlg_137_progress.h"

#include <string>

#include "platform/dialog.h"

namespace tallyroll {

class ProgressDialog : public Dialog {
 public:
  explicit ProgressDialog(Prompter& prompter);

  // Controls of its template.
  static constexpr int kMessageStatic = progress_ids::kMessageStatic;
  static constexpr int kProgressBar = progress_ids::kProgressBar;

  // Before Create: the text the window opens with.
  void SetMessage(std::string text) { message_ = std::move(text); }
  const std::string& message() const { return message_; }
  // Opens the window with the message; Close destroys it, the object stays for the next use.
  void Create();
  void Close();
  bool open() const { return open_; }

  ProgressControl& bar() const { return Progress(kProgressBar); }

 private:
  std::string message_;
  bool open_ = false;
};

}  // namespace tallyroll
