#include "cli/fetch_run.h"

#include <sstream>

#include "app/tallyroll_app.h"
#include "app/tallyroll_dlg.h"
#include "cli/scripted_prompter.h"
#include "platform/dialog.h"
#include "res/menu_commands.h"

namespace tallyroll {

FetchRun RunFetchOnce() {
  FetchRun run;
  // The fetch's own messages come from its report; the rest of what the dialogs say (a damaged
  // archive at the start, say) is kept as it is.
  std::ostringstream shown;
  ScriptedPrompter prompter(shown);
  bool fetched = false;
  prompter.SetMainRunner([&](Dialog& main) {
    if (!main.Initialize()) return main.end_code();
    auto& dialog = static_cast<CTallyrollDlg&>(main);
    if (fetched) {
      run.draws_after = dialog.draws().draw_count();
    } else {
      fetched = true;
      run.draws_before = dialog.draws().draw_count();
      run.shown = shown.str();
      main.Command(kCmdFetchResults);
      run.report = dialog.last_fetch();
    }
    // Leaving without saving, and without asking: the fetch changed no setting.
    if (!main.ended()) main.EndDialog(kIdCancel);
    return main.end_code();
  });
  RunTallyrollApp(prompter);
  if (run.report.result == FetchReport::Result::kNotRun) run.shown = shown.str();
  return run;
}

}  // namespace tallyroll
