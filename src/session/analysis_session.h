// The computations on the history without any screen: the analysis window and its moves, the
// follow-up sequences, the sequence-hit analysis, 計算 and the four analyses of the 出力 menu,
// each run writing its report into a sink and polling a stop callback where the window would
// pump its messages. The dialogs read their controls into AnalysisParams, run these and present
// the results; the command line runs them directly.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scoring/best_selection_search.h"
#include "scoring/step_table.h"
#include "scoring/winning_stats_table.h"
#include "session/analysis_params.h"
#include "session/exhaustive_report.h"
#include "stats/counter_table.h"
#include "stats/follow_up.h"
#include "store/draw_table.h"

namespace tallyroll {

// Where a run's report goes: the text in UTF-8 with "\n" line ends, a block at a time.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Write(std::string_view text) = 0;
};

// A sink that keeps the text, for callers that want the report in memory.
class StringSink : public ReportSink {
 public:
  void Write(std::string_view text) override { text_ += text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// One row of the sequence-hit analysis: the hit ranks of one sequence of one window.
struct SequenceHit {
  ValueRow ranks{};    // element 0 is 0; 1..7 the ranks, right-aligned after zeros
  int window_end = 0;  // E of the window that produced it
  int sequence = 0;    // 1..7
};
// "( r1, r2, ..., r7)_dddd_k", the row of list 1029 and the label of a past-winning block.
std::string PatternRowText(const SequenceHit& hit);
// Called by the sequence-hit analysis once per window, before the window is counted; true
// stops the run.
using HitWindowHook = std::function<bool(const AnalysisWindow& window)>;

enum class RunStatus {
  kCompleted,
  kStopped,
  kNothingSelected,      // no position chosen (best selection, best deletion, 計算)
  kRunLengthOutOfRange,  // the consecutive-number analysis wants 2..43 positions
};

enum class AnalysisKind { kPastWinning, kBestSelection, kConsecutive, kBestDeletion };

// What the caller hears of a run in progress.
struct RunHooks {
  // Polled where the run may stop (the dialog pumps its messages there); true stops the run.
  std::function<bool()> stop;
  // Withdraws a stop at its source (a run does so where it forgets a stop seen so far).
  std::function<void()> clear_stop;
  // The past-winning analysis names the pattern it scores ("_dddd_k"), then "" at the end.
  std::function<void(const std::string&)> progress;
  // The analyses switch the deleted numbers off first, with this notice, when some are active.
  std::function<void(const std::string&)> notice;
  // Around each evaluation of an analysis, with the positions scored in the order the run
  // takes them (the window shows them in its 選択 list).
  std::function<void(const std::vector<int>& positions)> before_evaluation;
  std::function<void(const std::vector<int>& positions)> after_evaluation;
  // Scores one evaluation into `table` (reset) in place of the session's step table: the
  // window's step-by-step replay through its views, which shows what a user would watch.
  std::function<StepRunEnd(PositionMask selection, int origin, StopPoll& stop,
                           WinningStatsTable& table)>
      score;
  // The rows the past-winning analysis scores ("( r1, ..., r7)_dddd_k", as the window's hit
  // list shows them); unset, it scores every hit of its own sequence-hit analysis.
  std::optional<std::vector<std::string>> pattern_rows;
};

// The header line the report of `kind` begins with, for `params`.
std::string AnalysisReportHeader(AnalysisKind kind, const AnalysisParams& params);

// The notice the analyses give when they switch the deleted numbers off.
extern const char kDeletionResetNotice[];
// What the window asks before a past-winning run (yes sets AnalysisParams::exclude_origin).
extern const char kExcludeOriginQuestion[];

class AnalysisSession {
 public:
  AnalysisSession(DrawTable table, AnalysisParams params);

  const DrawTable& table() const { return table_; }
  int draw_count() const { return table_.draw_count(); }
  AnalysisParams& params() { return params_; }
  const AnalysisParams& params() const { return params_; }

  // --- Window -----------------------------------------------------------------------------
  const AnalysisWindow& window() const { return window_; }
  // For the window's analyses, which place the window step by step themselves.
  AnalysisWindow& window() { return window_; }
  // The window ending at the newest draw, looking at the coming one (the state after a load).
  void ShowNewest();
  // The navigation commands; false (nothing changed) at their limits. Each move recomputes
  // the follow-up sequences.
  void First();
  bool Previous();
  bool Next();
  void Last();
  // The window ending just before `target_draw`.
  void JumpTo(int target_draw);
  // The follow-up computation for the window and the parameters (fills WindowCounters).
  void ComputeFollowUp();
  const FollowUpSequences& follow_up() const { return follow_; }
  // The numbers of the seven sequences (index 1..7) by row, as their lists show them: rank
  // order without the deleted numbers.
  std::array<std::vector<int>, 8> SequenceRows() const;
  // The counters; the hit ranks of the last sequence-hit analysis are counted here when the
  // past-winning analysis, which reads only the hits, left them for later.
  CounterSet& counters();

  // --- Sequence-hit analysis ------------------------------------------------------------------
  // The hits of the last C + 1 windows; fills HitRankCounters. The window stays where it was.
  // A run stopped by `each_window` leaves no hits and the hit-rank counters reset.
  const std::vector<SequenceHit>& RunHitAnalysis(const HitWindowHook& each_window = {});
  const std::vector<SequenceHit>& hits() const { return hits_; }

  // --- Scoring ----------------------------------------------------------------------------------
  // One winning-statistics evaluation of `patterns` over the last C windows.
  WinningStatsTable Score(const SequencePatterns& patterns, int origin_draw, StopPoll& stop);
  // 計算 of the selected positions (or of `patterns` when given, the 組合せ予想 page).
  RunStatus Calculate(WinningStatsTable& table, const RunHooks& hooks = {},
                      const std::optional<SequencePatterns>& patterns = std::nullopt);

  // --- Analyses
  // ----------------------------------------------------------------------------------- What
  // refuses a run before its report is opened; kCompleted when it may start.
  RunStatus Precheck(AnalysisKind kind) const;
  // The header line the report of `kind` begins with, for the current parameters.
  std::string ReportHeaderOf(AnalysisKind kind) const;
  // Runs the analysis into `report` (its header first). The best-selection analysis leaves its
  // end selection in params().positions when it completed; every analysis switches the deleted
  // numbers off (params().deletion) as its notice says.
  RunStatus Run(AnalysisKind kind, ReportSink& report, const RunHooks& hooks = {});
  // The step of the last evaluation and the selection it scored, for a caller that shows it.
  const StepRunEnd& last_run_end() const { return last_end_; }
  PositionMask last_selection() const { return last_selection_; }
  // The table of the last evaluation.
  const WinningStatsTable& last_table() const { return last_table_; }
  // The different selections the last best-selection run scored.
  std::size_t evaluated_count() const { return evaluated_count_; }
  // False when the best-selection search stopped after adopting an exchange it never searched
  // from; the dialog then shows no selection.
  bool search_ended_on_selection() const { return ended_on_search_; }
  // 全探索分析 into `report` for the current parameters (the deleted numbers switched off first,
  // as for the other analyses); `progress` reports and may stop the search. kNothingSelected
  // for K below 1.
  RunStatus RunExhaustive(const ExhaustiveScope& scope, ReportSink& report,
                          const RunHooks& hooks = {}, const ExhaustiveProgressFn& progress = {});
  // How long RunExhaustive of `scope` would take here, from a sample of about `sample_seconds`
  // (SampleExhaustiveSeconds).
  std::optional<double> SampleExhaustive(const ExhaustiveScope& scope, double sample_seconds = 0.3);

 private:
  const StepTable& Steps();
  // The hits of the last C + 1 windows (none when the hook stopped the run), and the counters
  // of their ranks.
  void CollectHits(const HitWindowHook& each_window);
  void CountHitRanks();
  void ResetDeletion(const RunHooks& hooks);
  void Evaluate(const std::vector<int>& positions, std::string_view label, int origin,
                StopPoll& stop, ReportSink& report, const RunHooks& hooks);
  RunStatus RunPastWinning(ReportSink& report, const RunHooks& hooks);
  RunStatus RunBestSelection(ReportSink& report, const RunHooks& hooks);
  RunStatus RunConsecutive(ReportSink& report, const RunHooks& hooks);
  RunStatus RunBestDeletion(ReportSink& report, const RunHooks& hooks);

  DrawTable table_;
  AnalysisParams params_;
  AnalysisWindow window_;
  CounterSet counters_;
  FollowUpSequences follow_;
  std::vector<SequenceHit> hits_;
  bool hit_ranks_pending_ = false;  // HitRankCounters not yet counted from hits_
  std::optional<StepTable> steps_;
  WinningStatsTable last_table_;
  StepRunEnd last_end_;
  PositionMask last_selection_ = 0;
  std::size_t evaluated_count_ = 0;
  bool ended_on_search_ = true;
};

}  // namespace tallyroll
