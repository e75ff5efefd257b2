// The local search of 最良選択分析 without a dialog: from a starting selection of positions,
// exchange one selected position for one unselected position at a time while that wins more
// units, each selection scored over every step of a built StepTable.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "scoring/position_signature.h"
#include "scoring/step_table.h"
#include "scoring/winning_stats_table.h"

namespace tallyroll {

// A stop request that stays once seen. Long work polls it where it may be interrupted; the
// poll is where a window pumps its messages.
class StopPoll {
 public:
  StopPoll() = default;
  // `clear` (when given) withdraws the request at its source too. With `peek` the request is
  // read from its source every time (a flag a pumped message may set), not only when polled.
  explicit StopPoll(std::function<bool()> poll, std::function<void()> clear = {},
                    std::function<bool()> peek = {})
      : poll_(std::move(poll)), clear_(std::move(clear)), peek_(std::move(peek)) {}

  // Asks again (unless a stop was seen already) and tells whether to stop.
  bool Poll() {
    if (!stopped() && poll_) stopped_ = poll_();
    return stopped();
  }
  bool stopped() const { return peek_ ? peek_() : stopped_; }
  // Whether a request may come between polls (read from its source every time).
  bool peeks() const { return static_cast<bool>(peek_); }
  // Forgets a request seen so far.
  void Clear() {
    stopped_ = false;
    if (clear_) clear_();
  }

 private:
  std::function<bool()> poll_;
  std::function<void()> clear_;
  std::function<bool()> peek_;
  bool stopped_ = false;
};

// Where one run over the steps left the window start: the last step scored and where the
// step-by-step replay would leave the start.
struct StepRunEnd {
  int last_start = 0;
  int final_start = 0;
  bool any_step = false;
};

// Scores `patterns` over every step of `steps` into `table` (reset first), from the first
// window start while the window ends before the newest draw. With `origin_draw` > 0 the
// grade-1 win of that target draw is taken out. Polls `stop` before every 512 steps and stops
// after the step that saw the request.
StepRunEnd ScoreSteps(const StepTable& steps, const SequencePatterns& patterns, int origin_draw,
                      StopPoll& stop, WinningStatsTable& table);

// ScoreSteps for one selection chosen alike in all seven sequences (SamePatternForAll), with
// the same table, polls and end; the lanes of all steps are classified at once from the step
// table's position planes, the grades' units and draws are counted a word of eight steps at a
// time, and only the steps that win add an entry of their own.
StepRunEnd ScoreSelectionSteps(const StepTable& steps, PositionMask selection, int origin_draw,
                               StopPoll& stop, WinningStatsTable& table);

struct BestSelectionResult {
  PositionMask selection = 0;  // the selection the search adopted last
  bool completed = false;      // false for an empty start or when a stop cut the search short
};

struct BestSelectionOptions {
  // The grade-1 win of this target draw does not count (0: none).
  int origin_draw = 0;
  // After every evaluation, the selection scored and its table (also for the evaluation a
  // stop cut short); selections evaluated before in the run are not scored again.
  std::function<void(PositionMask selection, const WinningStatsTable& table)> evaluated;
  // Polled between evaluations and inside each; true stops the search.
  std::function<bool()> stop;
};

BestSelectionResult SearchBestSelection(const StepTable& steps, PositionMask start,
                                        const BestSelectionOptions& options = {});

// The search with the scoring left to the caller, for a caller that scores a selection its own
// way. `evaluate` returns the total units and the grade draws of a selection, or nothing when
// the selection was evaluated before in this run; `stop` is polled where the search may stop.
struct SelectionScore {
  int total = 0;
  int grade_draws = 0;
};
struct BestSelectionTrace {
  BestSelectionResult result;
  // False when a stop came after an exchange was adopted but before it was searched from:
  // the selection then was never shown as the search's end.
  bool ended_on_search = true;
};
BestSelectionTrace SearchBestSelectionWith(
    PositionMask start, const std::function<std::optional<SelectionScore>(PositionMask)>& evaluate,
    StopPoll& stop);

}  // namespace tallyroll
