// tallyroll-cli fetch: 最新データ取得 as the menu runs it, printing its messages.
#include <ostream>

#include "app/command_ids.h"
#include "app/tallyroll_app.h"
#include "app/tallyroll_dlg.h"
#include "cli/commands.h"
#include "cli/scripted_prompter.h"
#include "platform/dialog.h"

namespace tallyroll {
namespace {

// Starts the application as the window does, runs the menu command once and leaves without
// saving; a rewritten history restarts the dialog, which then shows the new draws.
int RunFetch(CliContext& c) {
  if (!c.args.empty()) {
    c.err << "usage: tallyroll-cli fetch\n";
    return 2;
  }
  ScriptedPrompter prompter(c.out);
  bool fetched = false;
  int draws_after = -1;
  prompter.SetMainRunner([&](Dialog& main) {
    if (!main.Initialize()) return main.end_code();
    if (fetched) {
      draws_after = static_cast<CTallyrollDlg&>(main).draws().draw_count();
    } else {
      fetched = true;
      main.Command(kCmdFetchResults);
    }
    if (!main.ended()) main.PressCancel();
    return main.end_code();
  });
  int code = RunTallyrollApp(prompter);
  if (draws_after >= 0) c.out << "draws: " << draws_after << "\n";
  return code == kIdCancel || code == kIdOk ? 0 : 1;
}

const CliCommandRegistrar kFetch("fetch", "fetch            最新データ取得 as the menu runs it",
                                 RunFetch);

}  // namespace
}  // namespace tallyroll
