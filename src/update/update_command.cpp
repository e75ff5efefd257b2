/*
 * Leads the user from the version check to the end of the main dialog, which is ended only after
 * PrepareInstallerUpdate has succeeded; every earlier way out leaves it open.
 */
#include "update/update_command.h"

#include "platform/text.h"
#include "update/check_for_update.h"

namespace tallyroll {

void CheckForUpdate(const UpdateContext& context) {
  Prompter& prompter = *context.prompter;
  const UpdateCheck check = LookForUpdate(context.download);
  switch (check.offer) {
    case UpdateOffer::kFailed:
      prompter.ShowMessage(kUpdateFailedMessage);
      return;
    case UpdateOffer::kNoNewVersion:
      prompter.ShowMessage(kNoNewVersionMessage);
      return;
    case UpdateOffer::kNewer:
      break;
  }
  // Nothing here could install it: say where it is rather than fail.
  if (!UpdatesThroughInstaller()) {
    prompter.ShowMessage(Format(kGetNewVersionMessage, DownloadPageUrl().c_str()));
    return;
  }
  // Asked first because PrepareInstallerUpdate starts by clearing any pending update.
  if (!prompter.AskYesNo(kAskUpdateQuestion)) return;
  if (!PrepareInstallerUpdate(context.download, check)) {
    prompter.ShowMessage(kUpdateFailedMessage);
    return;
  }
  // Without a callback the installer stays pending and no dialog is ended here.
  if (context.end_dialog) context.end_dialog(kEndUpdate);
}

void OpenSupportPage(Prompter& prompter) {
  if (!OpenSupportPageInBrowser()) prompter.ShowMessage(kNoBrowserMessage);
}

}  // namespace tallyroll
