/*
 * Keeps the window hidden until Create shows it with the bar at 0; open_ makes a repeated Create
 * or Close return at once, and Create works again after Close.
 */
#include "views/progress_dialog.h"

#include "res/templates.h"

namespace tallyroll {

ProgressDialog::ProgressDialog(Prompter& prompter) : Dialog(ProgressTemplate(), prompter) {
  ShowWindow(false);
}

void ProgressDialog::Create() {
  if (open_) return;
  Static(kMessageStatic).SetText(message_);
  bar().SetPos(0);
  open_ = true;
  ShowWindow(true);
  prompter().OpenModeless(*this);
}

void ProgressDialog::Close() {
  if (!open_) return;
  open_ = false;
  ShowWindow(false);
  prompter().CloseModeless(*this);
}

}  // namespace tallyroll
