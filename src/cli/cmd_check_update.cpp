// tallyroll-cli check-update: バージョンアップ as the menu runs it, printing its messages; the
// check needs no history and starts no dialog.
#include <algorithm>
#include <ostream>

#include "cli/commands.h"
#include "cli/scripted_prompter.h"
#include "platform/dialog.h"
#include "update/update_command.h"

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
  // The menu command's end of the main dialog: cancelled, unless the update was handed over.
  int code = kIdCancel;
  UpdateContext context;
  context.prompter = &prompter;
  context.end_dialog = [&code](int end) { code = end; };
  CheckForUpdate(context);
  c.out << "END " << code << "\n";
  const auto& shown = prompter.messages();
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
