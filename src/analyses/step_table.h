// The steps of a winning-statistics run, computed once: for every target draw and each of the
// seven follow-up sequences, which positions hold a main number of the target draw and which
// holds its bonus. The sequences at a step depend on the window, the options and the deleted
// numbers only, never on the selection being scored, so a run builds this table once and
// scores every selection against it with a few mask operations per step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analyses/position_signature.h"
#include "analyses/winning_stats_table.h"

namespace tallyroll {

class DrawTable;

struct StepParams {
  int count = 0;                   // steps wanted (edit 1062)
  int width = 0;                   // window width W (edit 1066)
  int base = 0;                    // sequence base value B (edit 1064)
  bool order = false;              // 順番変更: newest draws first, with complete rows frozen
  std::array<bool, 44> deleted{};  // numbers without a row in the sequences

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

class StepTable {
 public:
  StepTable() = default;
  // All steps from the first window start N - W - count while the window ends before N.
  static StepTable Build(const DrawTable& table, const StepParams& params);

  const StepParams& params() const { return params_; }
  int draw_count() const { return draw_count_; }
  int first_start() const { return first_start_; }  // window start S of step 0
  const std::vector<StepEntry>& steps() const { return steps_; }

 private:
  StepParams params_;
  int draw_count_ = 0;
  int first_start_ = 0;
  std::vector<StepEntry> steps_;
};

// The seven sequences (index 1..7) of the window starting at `start`, computed directly from
// the draws; the reference the incremental build is checked against.
std::array<SequenceOrder, 8> FollowUpSequences(const DrawTable& table, int start, int width,
                                               int base, bool order);

// Per sequence 1..7 the positions chosen in it: the same selection for all seven on the
// sequence page, a pattern of its own per sequence on the combination page.
using SequencePatterns = std::array<PositionMask, 8>;
SequencePatterns SamePatternForAll(PositionMask positions);

// Grades the seven sequences of one step: 6 hits one unit of 1等, 5 hits 2等 when the bonus
// position is chosen too (else 3等), 4 hits 4等, 3 hits 5等, 2 hits one two-hit unit. A
// sequence with three or more hits counts in `sequence_wins` (when given).
StepScore ScoreStep(const StepEntry& step, const SequencePatterns& patterns,
                    std::array<int, 8>* sequence_wins);

}  // namespace tallyroll
