// 全探索分析: every K-subset of the positions scored on all cores, K the number of positions
// selected in the 選択 list; the best N written in the best-selection report's row format,
// best first, to the file the user names.
#include "analyses/analyses.h"
#include "platform/dialog.h"
#include "platform/fileio.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/templates.h"
#include "session/analysis_session.h"
#include "session/exhaustive_report.h"
#include "session/work_report.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

FileDialogSpec ExhaustiveSaveDialog() {
  FileDialogSpec spec;
  spec.default_extension = "csv";
  spec.prompt_create = true;
  spec.filters = {{"CSV ファイル (*.csv)", "*.csv"}, {"すべてのファイル (*.*)", "*.*"}};
  return spec;
}

std::string TimeLeftText(double seconds) {
  if (seconds >= 60.0) {
    return Format("残り約%d分%02d秒", static_cast<int>(seconds) / 60,
                  static_cast<int>(seconds) % 60);
  }
  return Format("残り約%d秒", static_cast<int>(seconds + 0.5));
}

}  // namespace

void Analyses::ExhaustiveSearchCommand() {
  if (running()) return;
  RunGuard guard(*this);
  const int k = screen_.SelectedPositionCount();
  if (k == 0) {
    prompter().ShowMessage(LoadResourceString(122));
    return;
  }
  std::optional<std::string> destination = prompter().AskSaveFile(ExhaustiveSaveDialog());
  if (!destination) return;
  if (!ReplaceableName(*destination)) {
    prompter().ShowMessage(SaveFailureText(*destination));
    return;
  }
  const PositionMask remembered = screen_.SelectedPositions();
  views_.EnterBusyState();
  const int result = RunExhaustiveAnalysis(*destination, k);
  for (int p : PositionsOfMask(remembered)) screen_.SelectPositionRow(p - 1, true);
  // The run may have switched the deleted numbers off: the sequences show it.
  views_.RefreshSequences();
  views_.LeaveBusyState();
  if (!failed_) prompter().ShowMessage(LoadResourceString(result == 1 ? 112 : 113));
}

int Analyses::RunExhaustiveAnalysis(const std::string& destination, int k) {
  RunGuard guard(*this);
  ShowLastStep();
  failed_ = false;
  screen_.ReadAnalysisParams();
  screen_.ShowSelectedPositions(0);
  screen_.SwitchRowFiltersOff();
  ExhaustiveScope scope;
  scope.k = k;
  scope.positions = exhaustive_positions_;
  scope.top = exhaustive_top_;

  screen_.OpenProgress("全探索分析中です。", 1000);
  flags_.StopRequested = 0;
  StringSink report;
  const RunStatus status = views_.session().RunExhaustive(
      scope, report, WindowHooks(), [&](const ExhaustiveProgress& p) {
        const double part =
            p.total ? static_cast<double>(p.done) / static_cast<double>(p.total) : 0;
        screen_.ShowProgress(static_cast<int>(1000.0 * part),
                             "全探索分析中です。" + TimeLeftText(p.seconds_left));
        PumpOneMessage();
        return flags_.StopRequested == 0;
      });
  screen_.CloseProgress();
  if (status != RunStatus::kCompleted || flags_.StopRequested) return 0;

  if (!WriteFileAtomically(destination, CsvReport::Encode(report.text()))) {
    failed_ = true;
    prompter().ShowMessage(SaveFailureText(destination));
    return 0;
  }
  return 1;
}

}  // namespace tallyroll
