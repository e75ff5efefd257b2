// 全探索分析: every K-subset of the positions scored on all cores, K the number of positions
// selected in the 選択 list; the best N written in the best-selection report's row format,
// best first, to the file the user names.
#include <chrono>
#include <optional>

#include "analyses/analyses.h"
#include "platform/dialog.h"
#include "platform/fileio.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/templates.h"
#include "session/analysis_session.h"
#include "session/exhaustive_report.h"
#include "session/time_left.h"
#include "session/work_report.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

// Runs that are expected to take longer than this ask before they start.
constexpr double kAskAboveSeconds = 60.0;

// 145008513 as "145,008,513".
std::string Grouped(std::uint64_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

FileDialogSpec ExhaustiveSaveDialog() {
  FileDialogSpec spec;
  spec.default_extension = "csv";
  spec.filters = {{"CSV ファイル (*.csv)", "*.csv"}, {"すべてのファイル (*.*)", "*.*"}};
  return spec;
}

std::string DurationText(double seconds) {
  if (seconds >= 3600.0) {
    const int minutes = static_cast<int>(seconds / 60.0 + 0.5);
    return Format("約%d時間%02d分", minutes / 60, minutes % 60);
  }
  if (seconds >= 60.0) {
    return Format("約%d分%02d秒", static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60);
  }
  return Format("約%d秒", static_cast<int>(seconds + 0.5));
}

std::string TimeLeftText(std::optional<double> seconds) {
  return seconds ? "残り" + DurationText(*seconds) : std::string("残り時間を計測中");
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

  // The size of the search, before it starts: C(positions, K) selections, and how long a
  // sample of them says the whole will take. A long one asks first.
  const int from = static_cast<int>(PositionsOfMask(scope.positions).size());
  const std::string size_text =
      Format("%d 個から %d 個を選ぶ %s 通り", from, k, Grouped(SubsetCount(from, k)).c_str());
  const std::optional<double> expected = views_.session().SampleExhaustive(scope);
  if (expected && *expected > kAskAboveSeconds &&
      !prompter().AskYesNo(
          Format("全探索分析: %s を調べます。\n見込み時間は%sです。\n実行しますか?",
                 size_text.c_str(), DurationText(*expected).c_str()))) {
    failed_ = true;  // nothing to report: the user said no
    return 0;
  }

  const std::string caption = "全探索分析中です (" + size_text + ")。";
  screen_.OpenProgress(caption, 1000);
  flags_.StopRequested = 0;
  StringSink report;
  TimeLeftEstimate left;
  const auto began = std::chrono::steady_clock::now();
  const RunStatus status = views_.session().RunExhaustive(
      scope, report, WindowHooks(), [&](const ExhaustiveProgress& p) {
        const double part =
            p.total ? static_cast<double>(p.done) / static_cast<double>(p.total) : 0;
        left.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
                 p.done, p.total);
        screen_.ShowProgress(static_cast<int>(1000.0 * part),
                             caption + TimeLeftText(left.seconds_left()));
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
