// tallyroll-cli check-update: バージョンアップ as the menu runs it, printing its messages.
#include <algorithm>
#include <ostream>

#include "app/tallyroll_dlg.h"
#include "app/update_command.h"
#include "cli/commands.h"
#include "cli/main_dialog_session.h"
#include "cli/scripted_prompter.h"
#include "res/menu_commands.h"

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
  bool started = false;
  int code = RunOnMainDialog(
      prompter, [](CTallyrollDlg& main) { main.Command(kCmdCheckForUpdate); }, &started);
  c.out << "END " << code << "\n";
  const auto& shown = prompter.messages();
  if (!started) {
    c.err << "tallyroll-cli check-update: the main dialog did not start"
          << (shown.empty() ? "" : ": " + shown.back()) << "\n";
    return 1;
  }
  // The check itself reports a failure only by its message.
  if (std::find(shown.begin(), shown.end(), kUpdateFailedMessage) != shown.end()) {
    c.err << "tallyroll-cli check-update: " << kUpdateFailedMessage << "\n";
    return 1;
  }
  return code == kIdCancel || code == kEndUpdate ? 0 : 1;
}

const CliCommandRegistrar kCheckUpdate("check-update",
                                       "check-update [--yes]  バージョンアップ as the menu runs it",
                                       RunCheckUpdate);

}  // namespace
}  // namespace tallyroll
