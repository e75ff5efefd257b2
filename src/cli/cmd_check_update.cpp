// tallyroll-cli check-update: バージョンアップ as the menu runs it, printing its messages.
#include <ostream>

#include "app/command_ids.h"
#include "app/tallyroll_dlg.h"
#include "cli/commands.h"
#include "cli/main_dialog_session.h"
#include "cli/scripted_prompter.h"

namespace tallyroll {
namespace {

// Answers from the queue of `answer`-like options: --yes agrees to install a newer version.
int RunCheckUpdate(CliContext& c) {
  bool yes = HasOption(c.args, "--yes");
  if (c.args.size() > (yes ? 1u : 0u)) {
    c.err << "usage: tallyroll-cli check-update [--yes]\n";
    return 2;
  }
  ScriptedPrompter prompter(c.out);
  if (yes) prompter.Queue({ScriptAnswer::kYes, {}});
  int code =
      RunOnMainDialog(prompter, [](CTallyrollDlg& main) { main.Command(kCmdCheckForUpdate); });
  c.out << "END " << code << "\n";
  return code == kIdCancel || code == kEndUpdate ? 0 : 1;
}

const CliCommandRegistrar kCheckUpdate("check-update",
                                       "check-update [--yes]  バージョンアップ as the menu runs it",
                                       RunCheckUpdate);

}  // namespace
}  // namespace tallyroll
