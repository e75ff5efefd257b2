#include "app/tallyroll_app.h"

#include "app/tallyroll_dlg.h"
#include "platform/prompter.h"

namespace tallyroll {

int RunTallyrollApp(Prompter& prompter) {
  for (;;) {
    CTallyrollDlg dialog(prompter);
    dialog.LoadSettings();
    int code = prompter.RunModal(dialog);
    switch (code) {
      case kIdOk:
        dialog.SaveSettings();
        return code;
      case kIdCancel:
      case -1:
      case kEndUpdate:
        return code;
      default:
        break;  // 1037 and any other code: a fresh dialog on the history as it is on disk
    }
  }
}

}  // namespace tallyroll
