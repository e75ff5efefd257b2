#include "update/update_command.h"

#include "update/check_for_update.h"

namespace tallyroll {

void CheckForUpdate(const UpdateContext& context) {
  Prompter& prompter = *context.prompter;
  const UpdateRequest request{context.window_caption, context.download};
  const UpdateCheck check = LookForUpdate(request);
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
  if (!prompter.AskYesNo(kAskUpdateQuestion)) return;
  if (!HandOverUpdate(request, check)) {
    prompter.ShowMessage(kUpdateFailedMessage);
    return;
  }
  if (context.end_dialog) context.end_dialog(kEndUpdate);
}

void OpenSupportPage(Prompter& prompter) {
  if (!OpenSupportPageInBrowser()) prompter.ShowMessage(kNoBrowserMessage);
}

}  // namespace tallyroll
