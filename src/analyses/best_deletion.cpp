// 最良数字削除分析: the selection without each of its positions in turn.
#include <vector>

#include "analyses/analyses.h"
#include "files/file_names.h"
#include "platform/dialog.h"
#include "platform/fileio.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/templates.h"
#include "session/selection_sets.h"
#include "views/main_views.h"

namespace tallyroll {

// Returns 1 when the report is complete or a file already stands at its path, and 0 when nothing
// is selected, no report can be opened, or the run is stopped or fails.
int Analyses::RunBestDeletionAnalysis(std::string* report_path) {
  RunGuard guard(*this);
  ShowLastStep();
  failed_ = false;
  const PositionMask chosen = screen_.SelectedPositions();
  const int k = static_cast<int>(PositionsOfMask(chosen).size());
  if (k == 0) {
    prompter().ShowMessage(LoadResourceString(122));
    return 0;
  }
  screen_.ClearResultList(AnalysisScreen::ResultList::kMain);
  // Each scored selection lacks one of the k chosen positions, so the header is made for k - 1:
  // five chosen positions give a header for four.
  const std::optional<std::string> path = ReportPath(kReportBestDeletion, 0, ReportHeader(k - 1));
  if (report_path) *report_path = path.value_or(std::string());
  if (!path) return 0;
  if (FileExists(*path)) return 1;
  if (!OpenReport(*path, ReportHeader(k - 1))) return 0;

  PreRunReset();
  const int range = views_.RangeValue();
  const int base = views_.BaseValue();
  const std::vector<LabelledSelection> sets = LeaveOneOutSelections(chosen, range, base);
  flags_.StopRequested = 0;
  PumpOneMessage();
  for (int x = 0; x < k && !flags_.StopRequested; ++x) {
    PumpOneMessage();
    // A stop seen just now leaves nothing selected for this last evaluation.
    std::string label = EmptyLeaveOneOutLabel(range, base);
    if (!flags_.StopRequested) {
      for (int p : PositionsOfMask(sets[x].selection)) screen_.SelectPositionRow(p - 1, true);
      label = sets[x].label;
    }
    BuildWinningStats(&label);
    // SelectPositionRow adds to what is selected, so the list is emptied before the next set goes
    // in.
    screen_.ShowSelectedPositions(0);
  }
  CloseReport();
  const int result = flags_.StopRequested || failed_ ? 0 : 1;
  // Each fast evaluation replaces the pending view update, so one SyncViews after the loop is
  // enough.
  SyncViews();
  return result;
}

}  // namespace tallyroll
