// tallyroll-cli hits: runs 数列分析 on the settings' parameters and prints the hit rows and the
// combination listings of the hit ranks (tab group 数列).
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

int RunHits(CliContext& c) {
  ScriptedPrompter prompter(c.err);
  bool shown = false;
  prompter.SetMainRunner([&](Dialog& main) {
    if (main.Initialize()) {
      main.Notify(1037, Notification::kClicked);  // 数列分析
      for (int id : {1029, 1022, 1024, 1031, 1174}) DumpList(c.out, main, id);
      shown = true;
      main.PressCancel();
    }
    return main.end_code();
  });
  RunTallyrollApp(prompter);
  return shown ? 0 : 1;
}

const CliCommandRegistrar kHits("hits", "hits             run 数列分析 and print its lists",
                                RunHits);

}  // namespace
}  // namespace tallyroll
