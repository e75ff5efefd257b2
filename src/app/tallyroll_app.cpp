#include "app/tallyroll_app.h"

#include <optional>

#include "app/tallyroll_dlg.h"
#include "files/file_names.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace tallyroll {

int RunTallyrollApp(Prompter& prompter, AppRunOutcome* outcome) {
  bool told_unreadable = false;
  // A restart opens the window where the user left it, not where the file last had it.
  WindowPlacement placement;
  // What the user entered survives a restart: it is not thrown away for the file's settings.
  std::optional<CarriedSettings> carried;
  for (;;) {
    CTallyrollDlg dialog(prompter);
    if (carried) {
      dialog.LoadCarriedSettings(*carried);
    } else {
      dialog.LoadSettings();
    }
    if (placement.valid()) dialog.SetPlacement(placement);
    if (!dialog.settings_unreadable().empty() && !told_unreadable) {
      told_unreadable = true;
      prompter.ShowMessage(
          Format("設定ファイルを読み込めません (%s)。\n%s\n既定の設定で起動します。"
                 "この設定ファイルには保存しません。",
                 dialog.settings_unreadable().c_str(), ProgramFilePath(kFileSettings).c_str()));
    }
    int code = prompter.RunModal(dialog);
    placement = dialog.placement();
    if (outcome && dialog.settings_save_failed()) outcome->settings_not_saved = true;
    switch (code) {
      case kIdOk:  // the dialog saved its settings before it ended
      case kIdCancel:
      case -1:
      case kEndUpdate:
        return code;
      default:
        // 1037 and any other code: a fresh dialog on the history as it is on disk, with the
        // settings as the user left them.
        carried = dialog.CarrySettings();
        break;
    }
  }
}

}  // namespace tallyroll
