#include "session/batch_sequence.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/fileio.h"
#include "session/best_report_row.h"

namespace tallyroll {
namespace {

struct PlannedStep {
  AnalysisKind kind;
  bool on;
  int target;
};

// Reads the best row of the step's report into it; false when the report cannot be read.
bool ReadBestRow(BatchStepResult& step) {
  // A fresh result for every report, so that a report without a matching row never shows the
  // numbers of an earlier analysis.
  std::array<int, kMaxReportNumbers> numbers{};
  int count = 0;
  step.target_used = step.target;
  if (!SelectBestReportRow(step.report_path, numbers, count, step.target_used, step.best_units,
                           step.best_win_count)) {
    return false;
  }
  // Past-winning patterns fill their seven columns with leading zeros; those are no positions.
  for (int i = 0; i < count; ++i) {
    if (numbers[i] >= 1 && numbers[i] <= 43) step.positions.push_back(numbers[i]);
  }
  return true;
}

}  // namespace

BatchSequenceResult RunBatchSequence(const BatchPlan& plan, BatchAnalysisRunner& runner,
                                     const BatchSequenceHooks& hooks) {
  const std::array<PlannedStep, 3> steps{{
      {AnalysisKind::kPastWinning, plan.past_winning, plan.past_winning_gap},
      {AnalysisKind::kBestSelection, plan.best_selection, plan.best_selection_gap},
      {AnalysisKind::kBestDeletion, plan.best_deletion, -1},
  }};
  BatchSequenceResult result;
  for (auto planned = steps.begin(); planned != steps.end(); ++planned) {
    if (!planned->on) continue;
    if (hooks.started) hooks.started(planned->kind);
    BatchStepResult step;
    step.kind = planned->kind;
    step.target = step.target_used = planned->target;
    if (!runner.RunToReport(step.kind, plan.select_all, step.report_path)) {
      // A stopped analysis leaves a partial report; it must never be reused.
      if (!step.report_path.empty()) RemoveFile(step.report_path);
      step.outcome = BatchStepOutcome::kStopped;
    } else if (!ReadBestRow(step)) {
      step.outcome = BatchStepOutcome::kUnreadable;
    }
    result.steps.push_back(step);
    if (hooks.finished) hooks.finished(result.steps.back());
    if (step.outcome != BatchStepOutcome::kCompleted) return result;

    // The row becomes the selection of the next analysis; the best-deletion analysis, the last
    // of them, always leaves its row selected.
    const bool followed = std::any_of(std::next(planned), steps.end(),
                                      [](const PlannedStep& later) { return later.on; });
    if (!step.positions.empty() && (followed || step.kind == AnalysisKind::kBestDeletion)) {
      std::vector<int> selection = step.positions;
      std::sort(selection.begin(), selection.end());
      runner.SetSelection(selection);
    }
  }
  result.completed = true;
  return result;
}

}  // namespace tallyroll
