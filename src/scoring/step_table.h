// The steps of a winning-statistics run, computed once: for every target draw and each of the
// seven follow-up sequences, which positions hold a main number of the target draw and which
// holds its bonus. The sequences at a step depend on the window, the options and the deleted
// numbers only, never on the selection being scored, so a run builds this table once and
// scores every selection against it with a few mask operations per step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "scoring/lane_planes.h"
#include "scoring/position_signature.h"
#include "scoring/totals_kernel.h"
#include "scoring/winning_stats_table.h"

namespace tallyroll {

class DrawTable;

// Which numbers lose their row in the sequences: numbers struck out directly, and numbers
// struck out by their appearance rank in the window (rank 1 the least drawn, ties by number).
struct DeletionRule {
  enum Condition { kAnd = 0, kApply = 1, kNone = 2, kNoCondition = -1 };
  int condition = kNone;
  std::array<bool, 44> numbers{};  // by number 1..43
  std::array<bool, 44> ranks{};    // by appearance rank 1..43

  bool operator==(const DeletionRule&) const = default;
  // The deleted numbers for a window whose appearance ranks are `rank_numbers` (element r
  // holds the number of rank r); the rank flags count only with AND or 適応.
  std::array<bool, 44> Apply(const std::array<int, 44>* rank_numbers) const;
  bool DependsOnWindow() const;
};

struct StepParams {
  int count = 0;       // steps wanted (edit 1062)
  int width = 0;       // window width W (edit 1066)
  int base = 0;        // sequence base value B (edit 1064)
  bool order = false;  // 順番変更: newest draws first, with complete rows frozen
  DeletionRule deletion;

  bool operator==(const StepParams&) const = default;
};

struct StepEntry {
  int target = 0;                            // target draw T of the step
  std::array<PositionMask, 8> main_ranks{};  // per sequence 1..7: positions of main numbers
  std::array<std::uint8_t, 8> bonus_rank{};  // per sequence: position of the bonus, 0 for none
  std::array<double, 6> prize{};             // prize per unit of grades 1..5 of T
};

// The 43 numbers of a sequence in rank order (deleted numbers included).
using SequenceOrder = std::array<std::uint8_t, 43>;

// The sequences of every stored step in a row, eight lanes to a step so that one step fills
// one 512-bit register: entry 8 * i + k - 1 belongs to step i and sequence k, lane 8 is empty.
// The scorers that run millions of evaluations read these.
inline constexpr int kLanesPerStep = 8;

class StepTable {
 public:
  StepTable() = default;
  // All steps from the first window start N - W - count while the window ends before N.
  static StepTable Build(const DrawTable& table, const StepParams& params);

  const StepParams& params() const { return params_; }
  int draw_count() const { return draw_count_; }
  int first_start() const { return first_start_; }  // window start S of the first step
  // The window start of the first stored step (steps().front(), when there is one).
  long long stored_start() const { return stored_start_; }
  // The step of the window starting at `start`; none for a window whose target lies before
  // draw 1 (it finds no number) or that is not a step of the run.
  const StepEntry* StepAt(int start) const;
  // The stored steps, from the first whose target is draw 1 or later.
  const std::vector<StepEntry>& steps() const { return steps_; }
  int step_count() const { return static_cast<int>(steps_.size()); }

  // Per stored step and sequence: the positions of the target's main numbers, and the bit of
  // the bonus position (0 without one).
  const std::vector<PositionMask>& main_masks() const { return main_masks_; }
  const std::vector<PositionMask>& bonus_masks() const { return bonus_masks_; }
  // The same masks turned into one plane of lanes per position.
  const PositionPlanes& planes() const { return planes_; }
  // The stored step whose target is `draw`, -1 for none.
  int StepIndexOfTarget(int draw) const;
  // Whether every prize of every stored step is a finite number (a step without a win then
  // adds nothing to the prize money, which the fast evaluation relies on).
  bool prizes_finite() const { return prizes_finite_; }

  // The totals of one selection chosen alike in all seven sequences, as a whole evaluation
  // would count them, without building its table. A grade-1 win at the step whose target is
  // `excluded_origin` does not count (the exclusion of the draw a pattern came from).
  SelectionTotals Totals(PositionMask selection, int excluded_origin = 0) const;

 private:
  StepParams params_;
  int draw_count_ = 0;
  int first_start_ = 0;
  long long stored_start_ = 0;
  bool prizes_finite_ = true;
  std::vector<StepEntry> steps_;
  std::vector<PositionMask> main_masks_;
  std::vector<PositionMask> bonus_masks_;
  PositionPlanes planes_;
};

// The seven sequences (index 1..7) of the window starting at `start`, computed directly from
// the draws; the reference the incremental build is checked against.
std::array<SequenceOrder, 8> ComputeSequenceOrders(const DrawTable& table, int start, int width,
                                                   int base, bool order);
// The numbers 1..43 by appearance in the draws start..start + width (all seven numbers of each
// draw counted), least drawn first, ties by number: element r holds rank r (element 0 unused).
std::array<int, 44> AppearanceRanks(const DrawTable& table, int start, int width);

// Per sequence 1..7 the positions chosen in it: the same selection for all seven on the
// sequence page, a pattern of its own per sequence on the combination page.
using SequencePatterns = std::array<PositionMask, 8>;
SequencePatterns SamePatternForAll(PositionMask positions);

// Grades the seven sequences of one step by GradeOfHits. A sequence with three or more hits
// counts in `sequence_wins` (when given).
StepScore ScoreStep(const StepEntry& step, const SequencePatterns& patterns,
                    std::array<int, 8>* sequence_wins);

// The whole winning-statistics evaluation of `patterns` over the steps of the run, from the
// first window start while the window ends before the last draw; with `excluded_origin` the
// grade-1 win at that target is taken out (RemoveOriginWin).
WinningStatsTable EvaluateSelection(const StepTable& steps, const SequencePatterns& patterns,
                                    int excluded_origin = 0);

}  // namespace tallyroll
