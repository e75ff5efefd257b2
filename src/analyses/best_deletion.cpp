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

// Returns 1 for a completed report or one that already exists, and 0 for an empty selection, a
// missing path, a stop or a failure.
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
  // The header is for k - 1 positions because each scored selection lacks one: with 6 selected,
  // the rows carry 5.
  const std::optional<std::string> path = ReportPath(kReportBestDeletion, 0, ReportHeader(k - 1));
  if (report_path) *report_path = path.value_or(std::string());
  if (!path) return 0;
  if (FileExists(*path)) return 1;
  if (!OpenReport()) return 0;

  RunHooks hooks = WindowHooks();
  // Only switches rows on, so the list must be empty beforehand: RunOnSession clears it before the
  // run and the hook below after each evaluation. Positions count from 1, rows from 0.
  hooks.before_evaluation = [this](const std::vector<int>& positions) {
    for (int p : positions) screen_.SelectPositionRow(p - 1, true);
  };
  hooks.after_evaluation = [this](const std::vector<int>&) { screen_.ShowSelectedPositions(0); };
  const RunStatus status = RunOnSession(AnalysisKind::kBestDeletion, std::move(hooks));
  CloseReport();
  // Read after CloseReport, so a failure recorded while closing counts too.
  const int result = status != RunStatus::kCompleted || failed_ ? 0 : 1;
  SyncViews();
  return result;
}

}  // namespace tallyroll
