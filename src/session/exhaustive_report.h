// 全探索分析's report: every K-subset of the chosen positions scored on all cores, the best N
// written in the best-selection report's row format, best first. The window and the command
// line both write it through here.
#pragma once

#include <functional>
#include <optional>

#include "scoring/exhaustive_search.h"
#include "scoring/step_table.h"

namespace tallyroll {

class ReportSink;

// What the search covers: K positions per selection out of `positions`, the best `top` kept.
struct ExhaustiveScope {
  int k = 6;
  PositionMask positions = kAllPositions;
  int top = 100;
};

// Runs the search on `steps` and, when it completed, writes the report into `report`: the
// best-selection header for K columns, then one block per selection labelled
// "1,5,9,...,W_B". `exclude_origin` leaves out the win at each label's origin (the range W).
// False (nothing written) when `progress` stopped the search.
bool WriteExhaustiveReport(const StepTable& steps, const ExhaustiveScope& scope, int range,
                           int base, bool exclude_origin, ReportSink& report,
                           const ExhaustiveProgressFn& progress = {});

// How long the whole search of `scope` would take, measured on a sample of it: the search runs
// for about `sample_seconds` and its rate is carried over to every selection. The time it took
// when it finished within the sample; nullopt when the sample scored nothing.
std::optional<double> SampleExhaustiveSeconds(const StepTable& steps, const ExhaustiveScope& scope,
                                              int range, bool exclude_origin,
                                              double sample_seconds = 0.3);

}  // namespace tallyroll
