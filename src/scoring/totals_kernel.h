// The innermost loop of every selection search: the totals of one selection over the steps of
// a run, from the steps' sequences laid out eight lanes to a step. One AND and one popcount per
// sequence; with AVX-512 one step at a time in one register.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scoring/position_signature.h"

namespace tallyroll {

// The two figures the best-selection search ranks a selection by.
struct SelectionTotals {
  int total_units = 0;  // units of grades 1..5 over all steps
  int grade_draws = 0;  // per grade the steps that won it, summed over the grades

  bool operator==(const SelectionTotals&) const = default;
};

// `mains` and `bonuses` hold 8 * `steps` masks (lane 8 of each step empty). With
// `without_grade_one` six hits win nothing (the exclusion of an origin draw).
SelectionTotals SumTotals(const PositionMask* mains, const PositionMask* bonuses, std::size_t steps,
                          PositionMask selection, bool without_grade_one = false);
// The same without vector instructions: what SumTotals runs on processors without AVX-512.
SelectionTotals SumTotalsPortable(const PositionMask* mains, const PositionMask* bonuses,
                                  std::size_t steps, PositionMask selection,
                                  bool without_grade_one = false);

// The lanes (bit k - 1 for sequence k) of one step by what a selection hits in them: exactly
// two, three, four, five or six of the target's main numbers, and the lanes whose bonus
// position is chosen.
struct StepLanes {
  std::uint8_t two = 0;
  std::uint8_t three = 0;
  std::uint8_t four = 0;
  std::uint8_t five = 0;
  std::uint8_t six = 0;
  std::uint8_t bonus = 0;
  std::uint8_t wins = 0;  // three to six hits: the lanes that win a grade

  bool operator==(const StepLanes&) const = default;
};

// The lanes of `steps` steps laid out as for SumTotals into `out` (one entry a step).
void ClassifySteps(const PositionMask* mains, const PositionMask* bonuses, std::size_t steps,
                   PositionMask selection, StepLanes* out);
// The same without vector instructions.
void ClassifyStepsPortable(const PositionMask* mains, const PositionMask* bonuses,
                           std::size_t steps, PositionMask selection, StepLanes* out);

}  // namespace tallyroll
