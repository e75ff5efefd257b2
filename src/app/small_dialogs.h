// The About box.
#pragma once

#include "res/dlg_100_about.h"

#include <string>

#include "platform/dialog.h"

namespace tallyroll {

// Product name and version, with the support page button こちら (1000).
class AboutDialog : public Dialog {
 public:
  AboutDialog(Prompter& prompter, std::function<void()> open_support_page);

  // Controls of its template.
  static constexpr int kSupportButton = about_ids::kSupportButton;
  static constexpr int kVersionStatic = about_ids::kVersionStatic;

 protected:
  bool OnInitDialog() override;

 private:
  std::function<void()> open_support_page_;
};

// The version text of the About box: "%.1f%d.%d" of 1.0, 6, 0 -> "1.06.0".
std::string AboutVersionText();

}  // namespace tallyroll
