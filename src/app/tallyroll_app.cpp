#include "app/tallyroll_app.h"

#include "app/tallyroll_dlg.h"
#include "platform/prompter.h"

namespace tallyroll {

int RunTallyrollApp(Prompter& prompter) {
  // A restart opens the window where the user left it, not where the file last had it.
  WindowPlacement placement;
  for (;;) {
    CTallyrollDlg dialog(prompter);
    dialog.ExchangeSettings(0);
    if (placement.valid()) dialog.SetPlacement(placement);
    int code = prompter.RunModal(dialog);
    placement = dialog.placement();
    switch (code) {
      case kIdOk:
        dialog.ExchangeSettings(1);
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
