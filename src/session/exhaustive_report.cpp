/*
 * Runs the exhaustive search over a scope and turns it either into a report or into an estimate of
 * its running time. Both uses set up the search options alike, so a sample measures the same
 * search that the report would need. The AnalysisSession methods supply the steps and parameters
 * of the session and translate the result into a RunStatus.
 */
#include "session/exhaustive_report.h"

#include <chrono>

#include "platform/text.h"
#include "scoring/winning_stats_table.h"
#include "session/analysis_session.h"
#include "session/time_left.h"

namespace tallyroll {
namespace {

// The label of a selection as the best-selection analysis writes it: "1,5,9,...,W_B".
std::string SelectionLabel(PositionMask selection, int range, int base) {
  // Every position is followed by a comma, the last one too, so positions 1, 5, 9 with range 100
  // and base 3 give "1,5,9,100_3".
  std::string label;
  for (int p : PositionsOfMask(selection)) label += Format("%d,", p);
  return label + Format("%d_%d", range, base);
}

}  // namespace

bool WriteExhaustiveReport(const StepTable& steps, const ExhaustiveScope& scope, int range,
                           int base, bool exclude_origin, ReportSink& report,
                           const ExhaustiveProgressFn& progress) {
  ExhaustiveOptions options;
  options.k = scope.k;
  options.positions = scope.positions;
  options.top = scope.top;
  // The origin a best-selection label names is its second-to-last piece: the range.
  if (exclude_origin) options.excluded_origin = range;
  const ExhaustiveResult found = RunExhaustiveSearch(steps, options, progress);
  // Nothing has been written up to here, so a stopped search leaves the sink without even a
  // header.
  if (!found.completed) return false;
  report.Write(ReportHeader(scope.k));
  for (const RankedSelection& r : found.best) {
    const std::string label_text = ReportLabelText(SelectionLabel(r.selection, range, base));
    // Each kept selection is evaluated again for its full table, with the same excluded origin as
    // the search, so that the block counts wins on the same terms as the ranking.
    const WinningStatsTable table =
        EvaluateSelection(steps, SamePatternForAll(r.selection), options.excluded_origin);
    report.Write(table.ReportBlock(label_text));
  }
  return true;
}

std::optional<double> SampleExhaustiveSeconds(const StepTable& steps, const ExhaustiveScope& scope,
                                              int range, bool exclude_origin,
                                              double sample_seconds) {
  ExhaustiveOptions options;
  options.k = scope.k;
  options.positions = scope.positions;
  options.top = scope.top;
  if (exclude_origin) options.excluded_origin = range;
  const auto began = std::chrono::steady_clock::now();
  auto elapsed = [&began] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  // Outlives the callback, because the estimate below needs the figures of the last progress call.
  ExhaustiveProgress last;
  const ExhaustiveResult sampled =
      RunExhaustiveSearch(steps, options, [&](const ExhaustiveProgress& p) {
        // With a sample of 0.3 seconds the search goes on past 0.3 only while nothing is scored,
        // and is told to stop at the first call after 3 seconds at the latest. How promptly it
        // ends depends on how often progress is reported.
        last = p;
        // A sample that has scored nothing yet goes on a little longer.
        return elapsed() < sample_seconds || (p.done == 0 && elapsed() < 10 * sample_seconds);
      });
  // The whole search fitted into the sample, so the measured time is the answer itself.
  if (sampled.completed) return elapsed();
  return EstimatedSeconds(elapsed(), last.done, last.total);
}

std::optional<double> AnalysisSession::SampleExhaustive(const ExhaustiveScope& scope,
                                                        double sample_seconds) {
  // The base is not passed on because it only appears in labels, which a sample never writes.
  return SampleExhaustiveSeconds(Steps(), scope, params_.range, params_.exclude_origin,
                                 sample_seconds);
}

RunStatus AnalysisSession::RunExhaustive(const ExhaustiveScope& scope, ReportSink& report,
                                         const RunHooks& hooks,
                                         const ExhaustiveProgressFn& progress) {
  // Refused before ResetDeletion, so a call without a selection size leaves the deletion state as
  // it was.
  if (scope.k < 1) return RunStatus::kNothingSelected;
  // Happens before the search, so a run that is stopped later has reset the deletion all the same.
  ResetDeletion(hooks);
  const bool done = WriteExhaustiveReport(Steps(), scope, params_.range, params_.base,
                                          params_.exclude_origin, report, progress);
  return done ? RunStatus::kCompleted : RunStatus::kStopped;
}

}  // namespace tallyroll
