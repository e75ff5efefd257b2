// 最良選択分析 on the window: the shared local search (SearchBestSelectionWith) with every
// selection shown in the 選択 list and scored by BuildWinningStats into the report.
#include <algorithm>
#include <vector>

#include "analyses/analyses.h"
#include "files/file_names.h"
#include "platform/dialog.h"
#include "platform/fileio.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/templates.h"
#include "scoring/best_selection_search.h"
#include "views/main_views.h"

namespace tallyroll {

int Analyses::RunBestSelectionAnalysis(std::string* report_path) {
  RunGuard guard(*this);
  ShowLastStep();
  failed_ = false;
  const PositionMask start = screen_.SelectedPositions();
  const int k = static_cast<int>(PositionsOfMask(start).size());
  if (k == 0) {
    prompter().ShowMessage(LoadResourceString(122));
    return 0;
  }
  screen_.ClearResultList(AnalysisScreen::ResultList::kMain);
  const std::optional<std::string> path = ReportPath(kReportBestSelection, 0, ReportHeader(k));
  if (report_path) *report_path = path.value_or(std::string());
  if (!path) return 0;
  if (FileExists(*path)) return 1;

  evaluated_.emplace();
  if (!OpenReport(*path, ReportHeader(k))) {
    evaluated_.reset();
    return 0;
  }
  PreRunReset();

  const int base = views_.BaseValue();
  const int range = views_.RangeValue();
  // A stop left over from an earlier run must not cut the first evaluation short.
  flags_.StopRequested = 0;
  // The search pumps where the window may stop it and reads 計算中止 from the flag.
  StopPoll stop(
      [this] {
        PumpOneMessage();
        return flags_.StopRequested != 0;
      },
      [this] { flags_.StopRequested = 0; }, [this] { return flags_.StopRequested != 0; });
  auto evaluate = [&](PositionMask selection) -> std::optional<SelectionScore> {
    // The 選択 list shows the selection scored, so the replay scores it too.
    screen_.ShowSelectedPositions(selection);
    std::string label;
    for (int p : PositionsOfMask(selection)) label += Format("%d,", p);
    label += Format("%d,%d", range, base);
    SelectionScore score;
    if (!BuildWinningStats(&label, &score.total, &score.grade_draws)) return std::nullopt;
    return score;
  };
  const BestSelectionTrace trace = SearchBestSelectionWith(start, evaluate, stop);
  // A search stopped after adopting an exchange it never searched from shows no selection.
  screen_.ShowSelectedPositions(0);
  if (trace.ended_on_search) {
    for (int p : PositionsOfMask(trace.result.selection)) screen_.SelectPositionRow(p - 1, true);
  }
  CloseReport();
  DestroyEvaluatedSelections();
  const int result = flags_.StopRequested || failed_ ? 0 : 1;
  SyncViews();
  return result;
}

}  // namespace tallyroll
