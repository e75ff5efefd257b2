// The automatic mode of the " 予 想 " page as one operation: the analyses of a BatchPlan in their
// order (past-winning, best-selection, best-deletion), each one's best report row handed to the
// next as its selection. How an analysis runs (a window with its report files and message pump,
// or a bare session) is the runner's business; what each step found goes to the caller, who
// presents it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "session/analysis_session.h"
#include "session/batch_plan.h"

namespace tallyroll {

class BatchAnalysisRunner {
 public:
  virtual ~BatchAnalysisRunner() = default;
  // Runs `kind` (past-winning, best-selection or best-deletion) to its report, storing the
  // report's path first (empty when there is none). True when the report is complete, also
  // when a complete one existed already; false when the run stopped or could not start.
  // `select_all` only matters to the past-winning analysis.
  virtual bool RunToReport(AnalysisKind kind, bool select_all, std::string& report_path) = 0;
  // Makes `positions` (1..43, ascending) the selection the next analysis starts from.
  virtual void SetSelection(const std::vector<int>& positions) = 0;
};

enum class BatchStepOutcome {
  kCompleted,   // the report was read and its best row chosen
  kStopped,     // the analysis stopped or could not start; its report was removed
  kUnreadable,  // the analysis completed but its report could not be read
};

struct BatchStepResult {
  AnalysisKind kind = AnalysisKind::kPastWinning;
  BatchStepOutcome outcome = BatchStepOutcome::kCompleted;
  std::string report_path;
  // The chosen row's positions in the order of the report's No columns, the zeros that pad a
  // past-winning pattern left out; empty when no row matched.
  std::vector<int> positions;
  int target = -1;          // the gap asked for, -1 for any gap
  int target_used = -1;     // the gap the row was found at (smaller when none had the target)
  int best_units = -1;      // 計口 of the chosen row, -1 when none matched
  int best_win_count = -1;  // 計回 of the chosen row, -1 when none matched
};

struct BatchSequenceHooks {
  // Before each analysis of the plan starts.
  std::function<void(AnalysisKind)> started;
  // After each analysis, with what it came to; on a stopped or unreadable step the sequence
  // ends right after.
  std::function<void(const BatchStepResult&)> finished;
};

struct BatchSequenceResult {
  bool completed = false;  // every analysis of the plan completed and was read
  std::vector<BatchStepResult> steps;
};

// Runs the analyses the plan asks for. After a step that found a row the selection becomes its
// positions when a later analysis of the plan follows. A stopped analysis's report is removed
// (a partial report must never be reused) and ends the sequence, as does an unreadable report.
BatchSequenceResult RunBatchSequence(const BatchPlan& plan, BatchAnalysisRunner& runner,
                                     const BatchSequenceHooks& hooks = {});

}  // namespace tallyroll
