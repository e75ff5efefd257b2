// tallyroll-cli draws, listings and hits: the main dialog's lists as the window shows them.
#include <initializer_list>
#include <ostream>

#include "app/tallyroll_dlg.h"
#include "cli/commands.h"
#include "cli/main_dialog_session.h"
#include "cli/scripted_prompter.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

void DumpLists(std::ostream& out, const Dialog& main, std::initializer_list<int> ids) {
  for (int id : ids) DumpControl(out, "102/" + std::to_string(id), main.List(id));
}

int RunDraws(CliContext& c) {
  ScriptedPrompter prompter(c.err);
  bool started = false;
  RunOnMainDialog(
      prompter,
      [&](CTallyrollDlg& main) {
        for (const std::string& line : main.List(ids::kDrawList).items()) c.out << line << "\n";
      },
      &started);
  return started ? 0 : 1;
}

// The combination listings of the whole history (tab group 当選).
int RunListings(CliContext& c) {
  ScriptedPrompter prompter(c.err);
  bool started = false;
  RunOnMainDialog(
      prompter,
      [&](CTallyrollDlg& main) {
        DumpLists(
            c.out, main,
            {ids::kHistorySingles, ids::kHistoryPairs, ids::kHistoryTriples, ids::kHistoryOthers});
      },
      &started);
  return started ? 0 : 1;
}

// 数列分析 on the settings' parameters: the hit rows and the listings of the hit ranks.
int RunHits(CliContext& c) {
  ScriptedPrompter prompter(c.err);
  bool started = false;
  RunOnMainDialog(
      prompter,
      [&](CTallyrollDlg& main) {
        main.Notify(ids::kSequenceAnalysisButton, Notification::kClicked);
        DumpLists(
            c.out, main,
            {ids::kHitList, ids::kHitSingles, ids::kHitPairs, ids::kHitTriples, ids::kHitOthers});
      },
      &started);
  return started ? 0 : 1;
}

const CliCommandRegistrar kDraws("draws", "draws            print the draw list", RunDraws);
const CliCommandRegistrar kListings("listings",
                                    "listings         print the 当選 combination listings",
                                    RunListings);
const CliCommandRegistrar kHits("hits", "hits             run 数列分析 and print its lists",
                                RunHits);

}  // namespace
}  // namespace tallyroll
