// tallyroll-cli check-update: バージョンアップ as the menu runs it, printing its messages.
#include <ostream>

#include "app/command_ids.h"
#include "app/tallyroll_app.h"
#include "cli/commands.h"
#include "cli/scripted_prompter.h"
#include "platform/dialog.h"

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
  prompter.SetMainRunner([&](Dialog& main) {
    if (!main.Initialize()) return main.end_code();
    main.Command(kCmdCheckForUpdate);
    if (!main.ended()) main.PressCancel();
    return main.end_code();
  });
  int code = RunTallyrollApp(prompter);
  c.out << "END " << code << "\n";
  return code == kIdCancel || code == kEndUpdate ? 0 : 1;
}

const CliCommandRegistrar kCheckUpdate("check-update",
                                       "check-update [--yes]  バージョンアップ as the menu runs it",
                                       RunCheckUpdate);

}  // namespace
}  // namespace tallyroll
