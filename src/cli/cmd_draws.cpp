// tallyroll-cli draws: the lines of the draw list, as the window shows them after its start.
#include <ostream>

#include "app/tallyroll_app.h"
#include "cli/commands.h"
#include "cli/scripted_prompter.h"
#include "platform/dialog.h"

namespace tallyroll {
namespace {

int RunDraws(CliContext& c) {
  ScriptedPrompter prompter(c.err);
  bool shown = false;
  prompter.SetMainRunner([&](Dialog& main) {
    if (main.Initialize()) {
      const ListBoxControl& list = main.List(1028);
      for (const std::string& line : list.items()) c.out << line << "\n";
      shown = true;
      main.PressCancel();
    }
    return main.end_code();
  });
  RunTallyrollApp(prompter);
  return shown ? 0 : 1;
}

const CliCommandRegistrar kDraws("draws", "draws            print the draw list", RunDraws);

}  // namespace
}  // namespace tallyroll
