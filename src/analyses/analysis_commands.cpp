// The frame the four analyses share (the menu command with its save dialog, report reuse and
// copy, the pre-run reset, the report file) and the past-winning analysis.
#include <filesystem>

#include "analyses/analyses.h"
#include "files/file_names.h"
#include "platform/dialog.h"
#include "platform/fileio.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/menu_commands.h"
#include "res/templates.h"
#include "session/analysis_session.h"
#include "session/pattern_row.h"
#include "session/work_report.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

FileDialogSpec CsvSaveDialog() {
  FileDialogSpec spec;
  spec.default_extension = "csv";
  spec.prompt_create = true;
  spec.filters = {{"CSV ファイル (*.csv)", "*.csv"}, {"すべてのファイル (*.*)", "*.*"}};
  return spec;
}

// Why no report can be made in the work folder, when the folder says so.
}  // namespace

// ---------------------------------------------------------------------------------------------
// Report file

std::optional<std::string> Analyses::ReportPath(unsigned report_id, int extra,
                                                const std::string& header) {
  ReportKey key;
  key.extra = extra;
  key.count = views_.TargetCountValue();
  key.range = views_.RangeValue();
  key.base = views_.BaseValue();
  key.order = screen_.OrderChanged() ? 1 : 0;
  const PositionSignature signature = SignatureOf(screen_.SelectedPositions());
  key.signature_high = static_cast<std::int32_t>(signature.high);
  key.signature_low = static_cast<std::int32_t>(signature.low);
  key.draw_count = views_.draw_count();
  return ReportPath(report_id, key, header);
}

std::optional<std::string> Analyses::ReportPath(unsigned report_id, const ReportKey& key,
                                                const std::string& header) {
  switch (report_.Name(report_id, key, header)) {
    case WorkReport::Claim::kBlocked:
      failed_ = true;
      [[fallthrough]];
    case WorkReport::Claim::kNoName:
      prompter().ShowMessage(report_.message());
      return std::nullopt;
    default:
      break;
  }
  return report_.path();
}

bool Analyses::OpenReport() {
  if (!report_.Open()) {
    failed_ = true;
    prompter().ShowMessage(report_.message());
    return false;
  }
  flags_.ReportFileOpen = 1;
  return true;
}

bool Analyses::CloseReport() {
  if (!report_.is_open()) return true;
  flags_.ReportFileOpen = 0;
  if (report_.Finish(!flags_.StopRequested && !failed_)) return true;
  failed_ = true;
  prompter().ShowMessage(report_.message());
  return false;
}

// ---------------------------------------------------------------------------------------------
// Shared frame

void Analyses::AnalysisCommand(int command) {
  // Only the analyses of the 出力 menu run here; any other command is refused.
  const MenuAnalysis* analysis = FindMenuAnalysis(command);
  if (!analysis) return;
  if (!analysis->kind) return ExhaustiveSearchCommand();
  AnalysisCommand(*analysis->kind);
}

void Analyses::AnalysisCommand(AnalysisKind kind) {
  if (running()) return;
  RunGuard guard(*this);
  const bool restores = kind == AnalysisKind::kBestSelection || kind == AnalysisKind::kBestDeletion;
  const PositionMask remembered = screen_.SelectedPositions();
  bool busy = false;
  if (kind != AnalysisKind::kPastWinning) {
    views_.EnterBusyState();
    busy = true;
  }
  Prompter& ask = prompter();
  std::optional<std::string> destination = ask.AskSaveFile(CsvSaveDialog());
  // A device, FIFO or folder at the chosen name is refused before the run, not after it.
  if (destination && !ReplaceableName(*destination)) {
    ask.ShowMessage(SaveFailureText(*destination));
    destination.reset();
  }
  if (destination) {
    if (!busy) {
      views_.EnterBusyState();
      busy = true;
    }
    // The chosen file stays as it is until a run completes; then a copy replaces it whole.
    std::string report;
    int result = 0;
    switch (kind) {
      case AnalysisKind::kPastWinning:
        result = RunPastWinningAnalysis(&report, 1);
        break;
      case AnalysisKind::kBestSelection:
        result = RunBestSelectionAnalysis(&report);
        break;
      case AnalysisKind::kConsecutive:
        result = RunConsecutiveAnalysis(&report);
        break;
      default:
        result = RunReportAnalysis(kind, &report);
        break;
    }
    if (!failed_) {
      if (result == 1) {
        std::string why;
        if (SaveReportCopy(report, *destination, why)) {
          ask.ShowMessage(LoadResourceString(112));
        } else {
          ask.ShowMessage(why);
        }
      } else {
        // A stopped run put no report in place, and the chosen file is left as it was.
        ask.ShowMessage(LoadResourceString(113));
      }
    }
  }
  if (restores) screen_.ShowSelectedPositions(remembered);
  if (busy) views_.LeaveBusyState();
}

// ---------------------------------------------------------------------------------------------
// An analysis with nothing of its own to show while it runs (最良数字削除分析, and any new one):
// each selection is selected in the 選択 list while it is scored, the list emptied after it.

int Analyses::RunReportAnalysis(AnalysisKind kind, std::string* report_path) {
  RunGuard guard(*this);
  ShowLastStep();
  failed_ = false;
  const AnalysisParams& params = screen_.ReadAnalysisParams();
  switch (views_.session().Precheck(kind)) {
    case RunStatus::kNothingSelected:
      prompter().ShowMessage(LoadResourceString(122));
      return 0;
    case RunStatus::kRunLengthOutOfRange:
      failed_ = true;
      prompter().ShowMessage(
          Format("連続する個数は %d から %d の間で入力してください", 2, kPositionCount));
      return 0;
    default:
      break;
  }
  screen_.ClearResultList(AnalysisScreen::ResultList::kMain);
  const std::optional<std::string> path =
      ReportPath(ReportIdOf(kind), ReportKeyOf(kind, params, views_.draw_count()),
                 AnalysisReportHeader(kind, params));
  if (report_path) *report_path = path.value_or(std::string());
  if (!path) return 0;
  if (FileExists(*path)) return 1;
  if (!OpenReport()) return 0;

  RunHooks hooks = WindowHooks();
  hooks.before_evaluation = [this](const std::vector<int>& positions) {
    for (int p : positions) screen_.SelectPositionRow(p - 1, true);
  };
  hooks.after_evaluation = [this](const std::vector<int>&) { screen_.ShowSelectedPositions(0); };
  const RunStatus status = RunOnSession(kind, std::move(hooks));
  CloseReport();
  const int result = status != RunStatus::kCompleted || failed_ ? 0 : 1;
  SyncViews();
  return result;
}

// ---------------------------------------------------------------------------------------------
// Past-winning analysis

int Analyses::RunPastWinningAnalysis(std::string* report_path, int select_all) {
  RunGuard guard(*this);
  ShowLastStep();
  failed_ = false;
  const std::string header = PastWinningReportHeader();
  const std::optional<std::string> path = ReportPath(kReportPastWinning, 0, header);
  if (report_path) *report_path = path.value_or(std::string());
  if (!path) return 0;
  if (FileExists(*path)) return 1;
  flags_.ExcludeOriginHit = prompter().AskYesNo(kExcludeOriginQuestion);
  if (select_all == 1) {
    views_.RunSequenceAnalysisCommand();
    screen_.SelectAllHitRows();
  }
  views_.EnterBusyState();
  flags_.StopRequested = 0;
  if (!OpenReport()) {
    views_.LeaveBusyState();
    flags_.ExcludeOriginHit = 0;
    return 0;
  }
  screen_.ClearResultList(AnalysisScreen::ResultList::kMain);
  RunHooks hooks = WindowHooks();
  // The rows selected in the hit list, each scored with its positions selected.
  hooks.pattern_rows.emplace();
  for (int i = 0; i < screen_.HitRowCount(); ++i) {
    if (std::optional<std::string> row = screen_.SelectedHitRow(i)) {
      hooks.pattern_rows->push_back(std::move(*row));
    }
  }
  hooks.before_evaluation = [this](const std::vector<int>& positions) {
    for (int p : positions) screen_.SelectPositionRow(p - 1, true);
  };
  hooks.after_evaluation = [this](const std::vector<int>& positions) {
    for (int p : positions) screen_.SelectPositionRow(p - 1, false);
  };
  const RunStatus status = RunOnSession(AnalysisKind::kPastWinning, std::move(hooks));
  CloseReport();
  views_.LeaveBusyState();
  flags_.ExcludeOriginHit = 0;
  const int result = status != RunStatus::kCompleted || failed_ ? 0 : 1;
  SyncViews();
  return result;
}

}  // namespace tallyroll
