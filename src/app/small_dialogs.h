// The progress window and the About box.
#pragma once

#include <string>

#include "platform/dialog.h"

namespace tallyroll {

// Modeless window with a message (static 1054) and a progress bar (1162); no close box.
class ProgressDialog : public Dialog {
 public:
  explicit ProgressDialog(Prompter& prompter);
  void SetMessage(std::string message) { message_ = std::move(message); }
  // Creates the window with the message and shows it; Close destroys it, the object stays.
  void Create();
  void Close();
  bool open() const { return open_; }
  ProgressControl& bar() { return Progress(1162); }

 private:
  std::string message_;
  bool open_ = false;
};

// Product name and version, with the support page button こちら (1000).
class AboutDialog : public Dialog {
 public:
  AboutDialog(Prompter& prompter, std::function<void()> open_support_page);

 protected:
  bool OnInitDialog() override;

 private:
  std::function<void()> open_support_page_;
};

// The version text of the About box: "%.1f%d.%d" of 1.0, 6, 0 -> "1.06.0".
std::string AboutVersionText();

}  // namespace tallyroll
