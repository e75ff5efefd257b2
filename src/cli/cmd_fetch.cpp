// tallyroll-cli fetch: 最新データ取得 as the menu runs it. Prints what was added (or that the
// history is current) and the notes on stdout, the failed sources on stderr. Exit 0 when the
// history is up to date or was brought up to date, 1 when every source failed.
#include <ostream>
#include <sstream>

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
  // The fetch's own messages come from its report; the rest of what the dialogs say (a damaged
  // archive at the start, say) is printed as it is.
  std::ostringstream shown;
  ScriptedPrompter prompter(shown);
  bool fetched = false;
  FetchReport report;
  int draws_after = -1;
  std::string before_fetch;
  prompter.SetMainRunner([&](Dialog& main) {
    if (!main.Initialize()) return main.end_code();
    auto& dialog = static_cast<CTallyrollDlg&>(main);
    if (fetched) {
      draws_after = dialog.draws().draw_count();
    } else {
      fetched = true;
      before_fetch = shown.str();
      main.Command(kCmdFetchResults);
      report = dialog.last_fetch();
    }
    if (!main.ended()) main.PressCancel();
    return main.end_code();
  });
  RunTallyrollApp(prompter);
  if (report.result == FetchReport::Result::kNotRun) {
    c.err << shown.str();
    return 1;
  }
  c.out << before_fetch;
  const bool failed = report.result == FetchReport::Result::kFailed ||
                      report.result == FetchReport::Result::kStopped;
  (failed ? c.err : c.out) << report.summary << "\n";
  for (const std::string& failure : report.failures) c.err << failure << "\n";
  for (const std::string& note : report.notes) c.out << note << "\n";
  if (draws_after >= 0) c.out << "draws: " << draws_after << "\n";
  return failed ? 1 : 0;
}

const CliCommandRegistrar kFetch("fetch", "fetch            最新データ取得 as the menu runs it",
                                 RunFetch);

}  // namespace
}  // namespace tallyroll
