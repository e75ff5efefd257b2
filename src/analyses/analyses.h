// The presenter of 計算 and of the analyses of the 出力 menu. The computation is the views'
// AnalysisSession's (計算, Run, RunExhaustive); this presents it: it reads the edits, check
// boxes, 選択 list and 削除数字 page into the session's parameters once as a command starts
// (through its AnalysisScreen, views/analysis_screen.h), names and keeps the report through
// session/work_report, turns the run's hooks into the message pump, 計算中止, the progress line
// and the 選択 list showing each selection scored, and shows the rows and messages at the end.
//
// Two ways to score one evaluation: the fast path is the session's step table; the replay steps
// the views through every window and lets the visible page score each step, as a user would
// watch it (the session calls it through RunHooks::score). Both give the same lists, reports
// and views.
#pragma once

#include <optional>
#include <string>

#include "scoring/position_signature.h"
#include "scoring/winning_stats_table.h"
#include "session/analysis_params.h"
#include "session/analysis_session.h"
#include "session/work_report.h"
#include "views/analysis_screen.h"

namespace tallyroll {

class Dialog;
class DrawTable;
class MainViews;
class Prompter;
struct RunFlags;

enum class ScoringPath { kFast, kReplay };

class Analyses {
 public:
  explicit Analyses(MainViews& views);
  ~Analyses();
  Analyses(const Analyses&) = delete;
  Analyses& operator=(const Analyses&) = delete;

  // Registers 計算 (1020), 計算中止 (1033) and the menu commands of kMenuAnalyses.
  void Bind();

  // One winning-statistics evaluation of the selection shown over the last `count` draws, on
  // the scoring path. With a label and the report open it writes the four report rows, else it
  // appends the table to the result list.
  void BuildWinningStats(const std::string* label, int* total_units_out = nullptr,
                         int* grade_draws_out = nullptr);

  // After evaluations on the fast path the views still show what they showed before; this
  // brings them to the last step scored, as the replay leaves them. Every analysis does it at
  // its end (and before its first evaluation, for evaluations made by direct calls).
  void ShowLastStep() { SyncViews(); }

  // Button 計算.
  void CalculateCommand();
  // A menu command of the 出力 menu's analyses (kMenuAnalyses); any other command is refused.
  void AnalysisCommand(int command);
  // 過去当選分析, 最良選択分析, 連番当選分析 or 最良数字削除分析 as its menu command runs it.
  void AnalysisCommand(AnalysisKind kind);
  // The analyses. Each stores the report path into `report_path` (when given) first and
  // returns 1 when the run completed or its report already existed, 0 when it was stopped,
  // cancelled or could not start. With `select_all` 1 the past-winning analysis runs the
  // sequence-hit analysis and scores every hit; else the rows selected in the hit list.
  int RunPastWinningAnalysis(std::string* report_path, int select_all);
  int RunBestSelectionAnalysis(std::string* report_path);
  int RunConsecutiveAnalysis(std::string* report_path);
  int RunBestDeletionAnalysis(std::string* report_path) {
    return RunReportAnalysis(AnalysisKind::kBestDeletion, report_path);
  }
  // An analysis with nothing of its own to show while it runs: each selection shown in the
  // 選択 list while it is scored. A new analysis of the 出力 menu runs here.
  int RunReportAnalysis(AnalysisKind kind, std::string* report_path);

  // Menu command 全探索分析: K is the number of positions selected in the 選択 list; asks where
  // to save the report, then searches with the progress window up and 計算中止 usable.
  void ExhaustiveSearchCommand();
  // The search and its report (the best selections, best first, in the best-selection
  // report's rows). Returns 1 when it completed and the report was written, 0 when it was
  // stopped (nothing written) or the report could not be written (last_run_failed).
  int RunExhaustiveAnalysis(const std::string& destination, int k);
  // The positions the exhaustive search chooses from and the selections it keeps: all 43 and
  // 100 unless a caller (the command line) sets others.
  void set_exhaustive_scope(PositionMask positions, int top) {
    exhaustive_positions_ = positions;
    exhaustive_top_ = top;
  }

  // True when the last analysis could not start (a refused input) or could not write its
  // report; the user was told why, the run returned 0 and left no report behind.
  bool last_run_failed() const { return failed_; }
  bool running() const { return running_ > 0; }

  MainViews& views() const { return views_; }
  // The prompter the analyses ask and tell through; by default the main dialog's. A caller
  // that answers for the user (the command line) puts its own in for a run.
  Prompter& prompter() const;
  void set_prompter(Prompter* prompter) { prompter_ = prompter; }

  ScoringPath scoring_path() const { return scoring_path_; }
  void set_scoring_path(ScoringPath path) { scoring_path_ = path; }
  // The table of the last evaluation.
  const WinningStatsTable& last_table() const { return table_; }

 private:
  struct PendingSync {
    int last_start = 0;   // window start of the last step scored
    int final_start = 0;  // where the replay leaves the window start
    bool any_step = false;
    PositionMask selection = 0;
  };
  // Counts the runs in progress; the commands refuse to start while one runs (the menu stays
  // usable during a run, and a second report must never open inside the first).
  class RunGuard {
   public:
    explicit RunGuard(Analyses& a) : a_(a) { ++a_.running_; }
    ~RunGuard() { --a_.running_; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

   private:
    Analyses& a_;
  };

  // Scoring: one evaluation of the selection shown into `table` on the scoring path, the
  // window left where the replay leaves it (the fast path's last step shown by SyncViews).
  StepRunEnd ScoreShown(int origin, StopPoll& stop, WinningStatsTable& table);
  SequencePatterns CurrentPatterns() const;
  void ReplaySteps(int& start, int width, int origin, StopPoll& stop, WinningStatsTable& table);
  StepScore WithoutOriginWin(StepScore score, int target, int origin) const;
  // Shows in the views the last step the fast path scored, as the replay would have left it.
  void SyncViews();

  // A run of `kind` on the session into the open report: the pump, 計算中止, the notices and
  // the 選択 list as the window shows them. The views are left at the run's last step.
  RunStatus RunOnSession(AnalysisKind kind, RunHooks hooks);
  // The hooks every run of the window has: the pump and 計算中止, the notice that switches the
  // deleted numbers off, the progress line, and the replay when it is the scoring path.
  RunHooks WindowHooks();

  // Reports.
  // The report's name, with whatever stands there that is not this analysis's finished report
  // for this history removed; nullopt, with the user told, when it cannot be removed.
  std::optional<std::string> ReportPath(unsigned report_id, int extra, const std::string& header);
  std::optional<std::string> ReportPath(unsigned report_id, const ReportKey& key,
                                        const std::string& header);
  bool OpenReport();
  bool CloseReport();

  MainViews& views_;
  Dialog& main_;
  RunFlags& flags_;
  AnalysisScreen screen_;
  Prompter* prompter_ = nullptr;
  ScoringPath scoring_path_ = ScoringPath::kFast;
  WinningStatsTable table_;
  WorkReport report_;
  bool failed_ = false;
  int running_ = 0;
  int evaluations_ = 0;  // of the run on the session in progress
  std::optional<PendingSync> pending_;
  PositionMask exhaustive_positions_ = kAllPositions;
  int exhaustive_top_ = 100;
};

}  // namespace tallyroll
