// tallyroll-cli listings: the combination listings of the whole history (tab group 当選), as
// the window shows them after its start.
#include <ostream>

#include "app/tallyroll_app.h"
#include "cli/commands.h"
#include "cli/scripted_prompter.h"
#include "platform/dialog.h"

namespace tallyroll {
namespace {

void DumpList(std::ostream& out, const Dialog& main, int id) {
  const ListBoxControl& list = main.List(id);
  out << "[102/" << id << "]\n";
  for (int i = 0; i < list.count(); ++i) {
    out << (list.IsSelected(i) ? "+" : " ") << list.item(i) << "\n";
  }
}

int RunListings(CliContext& c) {
  ScriptedPrompter prompter(c.err);
  bool shown = false;
  prompter.SetMainRunner([&](Dialog& main) {
    if (main.Initialize()) {
      for (int id : {1036, 1039, 1040, 1041}) DumpList(c.out, main, id);
      shown = true;
      main.PressCancel();
    }
    return main.end_code();
  });
  RunTallyrollApp(prompter);
  return shown ? 0 : 1;
}

const CliCommandRegistrar kListings("listings",
                                    "listings         print the 当選 combination listings",
                                    RunListings);

}  // namespace
}  // namespace tallyroll
