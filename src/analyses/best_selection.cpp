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
  if (!OpenReport()) return 0;

  RunHooks hooks = WindowHooks();
  // The 選択 list shows the selection scored, so the replay scores it too.
  hooks.before_evaluation = [this](const std::vector<int>& positions) {
    screen_.ShowSelectedPositions(MaskOfPositions(positions));
  };
  const RunStatus status = RunOnSession(AnalysisKind::kBestSelection, std::move(hooks));
  // A search stopped after adopting an exchange it never searched from shows no selection.
  screen_.ShowSelectedPositions(0);
  for (int p : PositionsOfMask(views_.session().params().positions)) {
    screen_.SelectPositionRow(p - 1, true);
  }
  CloseReport();
  // The selections the run kept apart are let go, the window breathing for each.
  for (std::size_t i = 0; i < views_.session().evaluated_count(); ++i) PumpOneMessage();
  const int result = status != RunStatus::kCompleted || failed_ ? 0 : 1;
  SyncViews();
  return result;
}

}  // namespace tallyroll
