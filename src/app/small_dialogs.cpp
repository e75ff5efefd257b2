/*
 * Fills the About box's version text when the dialog initialises and passes a click on its support
 * button to the function the caller supplied.
 */
#include "app/small_dialogs.h"

#include "files/file_names.h"
#include "platform/text.h"
#include "res/templates.h"

namespace tallyroll {

std::string AboutVersionText() {
  return Format("%.1f%d.%d", kVersion, kBuild, kSubBuild);
}

AboutDialog::AboutDialog(Prompter& prompter, std::function<void()> open_support_page)
    : Dialog(AboutTemplate(), prompter), open_support_page_(std::move(open_support_page)) {
  On(kSupportButton, Notification::kClicked, [this] {
    // An empty function is allowed; the click then does nothing.
    if (open_support_page_) open_support_page_();
  });
}

bool AboutDialog::OnInitDialog() {
  Static(kVersionStatic).SetText(AboutVersionText());
  return true;
}

}  // namespace tallyroll
