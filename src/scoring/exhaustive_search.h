// 全探索: every K-subset of a set of positions scored by the best-selection measure on a built
// step table, on all cores, keeping only the best N. No dialog: progress and cancel go through
// a callback on the calling thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "scoring/position_signature.h"
#include "scoring/step_table.h"

namespace tallyroll {

struct ExhaustiveOptions {
  int k = 6;                               // positions per selection
  PositionMask positions = kAllPositions;  // the positions to choose from
  int top = 100;                           // selections kept
  int excluded_origin = 0;                 // see StepTable::Totals
  int threads = 0;                         // 0: one per core
};

struct RankedSelection {
  PositionMask selection = 0;
  SelectionTotals totals;

  bool operator==(const RankedSelection&) const = default;
};

// The best-selection measure: more winning units first, then more grade draws, then the
// selection whose positions come first in lexical order.
bool RanksBefore(const RankedSelection& a, const RankedSelection& b);

struct ExhaustiveProgress {
  std::uint64_t done = 0;   // selections scored so far
  std::uint64_t total = 0;  // selections in all
  double seconds_left = 0;  // estimate from the rate so far
};
// Called on the calling thread a few times a second; returning false stops the search.
using ExhaustiveProgressFn = std::function<bool(const ExhaustiveProgress&)>;

struct ExhaustiveResult {
  std::vector<RankedSelection> best;  // at most `top`, best first
  std::uint64_t evaluated = 0;
  bool completed = false;  // false when stopped through the callback
};

// The number of k-subsets of n things (0 when k is out of 0..n).
std::uint64_t SubsetCount(int n, int k);

ExhaustiveResult RunExhaustiveSearch(const StepTable& steps, const ExhaustiveOptions& options,
                                     const ExhaustiveProgressFn& progress = {});

}  // namespace tallyroll
