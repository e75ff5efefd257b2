// 連番当選分析: every run of n evenly spaced positions, for every spacing and start position.
#include <vector>

#include "analyses/analyses.h"
#include "files/file_names.h"
#include "platform/dialog.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "session/selection_sets.h"
#include "views/main_views.h"
#include "views/number_input_dialog.h"

namespace tallyroll {

// The selection shown in the list plays no part here; the run length comes from the dialog alone.
int Analyses::RunConsecutiveAnalysis(std::string* report_path) {
  RunGuard guard(*this);
  ShowLastStep();
  failed_ = false;
  Prompter& ask = prompter();
  NumberInputDialog input(ask, 2, kPositionCount);
  input.SetValue(6);
  input.SetPrompt("選択部分の数字が連続する個数を入力してください");
  if (ask.RunModal(input) != kIdOk) return 0;
  const int n = input.value();
  // The dialog hands back what was typed; a run needs 2..43 positions.
  if (n < 2 || n > kPositionCount) {
    // Marks the refusal as a failure, unlike a cancelled dialog, which also returns 0 but leaves
    // failed_ false.
    failed_ = true;
    ask.ShowMessage(Format("連続する個数は %d から %d の間で入力してください", 2, kPositionCount));
    return 0;
  }
  const std::optional<std::string> path = ReportPath(kReportConsecutive, n, ReportHeader(n));
  if (report_path) *report_path = path.value_or(std::string());
  if (!path) return 0;
  // An existing report counts as a finished run, and its path has already been handed to the
  // caller.
  if (FileExists(*path)) return 1;
  if (!OpenReport()) return 0;

  // A stop request left over from earlier would make the stop hook answer true at its first call.
  flags_.StopRequested = 0;
  screen_.ClearResultList(AnalysisScreen::ResultList::kMain);
  views_.session().window().width = views_.RangeValue();
  RunHooks hooks = WindowHooks();
  hooks.before_evaluation = [this](const std::vector<int>& positions) {
    for (int p : positions) screen_.SelectPositionRow(p - 1, true);
  };
  // Takes back exactly the rows the hook above switched on: positions 2, 4, 6 are rows 1, 3, 5.
  // The next run of positions then starts from an empty list.
  hooks.after_evaluation = [this](const std::vector<int>& positions) {
    for (int p : positions) screen_.SelectPositionRow(p - 1, false);
  };
  // RunOnSession takes just the kind and the hooks, so n has to reach the session through its
  // parameters before the call.
  views_.session().params().run_length = n;
  const RunStatus status = RunOnSession(AnalysisKind::kConsecutive, std::move(hooks));
  CloseReport();
  const int result = status != RunStatus::kCompleted || failed_ ? 0 : 1;
  SyncViews();
  return result;
}

}  // namespace tallyroll
