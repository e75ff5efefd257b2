// The accumulators of one winning-statistics evaluation: per grade the units and the draws
// with a win, near misses, prize money, the gaps between winning draws and the log of wins;
// rendered as rows of the result list or as the four rows of a CSV report block.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "scoring/step_score.h"

namespace tallyroll {

struct WinLogEntry {
  int draw = 0;      // target draw of the winning step
  int grade = 0;     // best grade of the step, 1..5
  int units = 0;     // units of grades 1..5 of the step
  int interval = 0;  // steps since the previous winning step, this one included

  bool operator==(const WinLogEntry&) const = default;
};

class WinningStatsTable {
 public:
  WinningStatsTable() { Reset(); }

  void Reset();
  // Adds one step whose target draw is `target_draw`.
  void AddStep(int target_draw, const StepScore& score);
  // Adds `steps` steps that won no grade, with `two_hit_units` two-hit units in
  // `two_hit_draws` of them: what AddStep does with such steps whose prizes are finite.
  void AddStepsWithoutWin(int steps, int two_hit_units, int two_hit_draws) {
    two_hit_units_ += two_hit_units;
    two_hit_draws_ += two_hit_draws;
    gap_ += steps;
  }

  // What AddStep does for the steps that won grades, in two parts: the units and the steps
  // (draws) of each grade 1..5 summed over any number of steps, and for each such step in
  // order its best grade, its units of grades 1..5 and its prize money.
  void AddGradeCounts(const std::array<int, 6>& units, const std::array<int, 6>& draws) {
    for (int g = 1; g <= 5; ++g) {
      units_[g] += units[g];
      draws_[g] += draws[g];
    }
  }
  void AddWinningStep(int target_draw, int best_grade, int step_units, double amount) {
    amount_ += amount;
    ++win_draws_;
    win_log_.push_back({target_draw, best_grade, step_units, gap_ + 1});
    longest_gap_ = std::max(longest_gap_, gap_);
    gap_ = 0;
  }

  int units(int grade) const { return units_[grade]; }
  int draws(int grade) const { return draws_[grade]; }
  int two_hit_units() const { return two_hit_units_; }
  int two_hit_draws() const { return two_hit_draws_; }
  int win_draws() const { return win_draws_; }
  double amount() const { return amount_; }
  int current_gap() const { return gap_; }          // D
  int longest_gap() const { return longest_gap_; }  // MG, -1 before the first win
  const std::vector<WinLogEntry>& win_log() const { return win_log_; }

  // Per sequence 1..7, the steps at which it had three or more hits (index 0 unused).
  std::array<int, 8>& sequence_wins() { return sequence_wins_; }
  const std::array<int, 8>& sequence_wins() const { return sequence_wins_; }

  int TotalUnits() const;  // units of grades 1..5
  int GradeDraws() const;  // draws of grades 1..5, a step winning two grades counting twice

  // The mean interval without the smallest interval and the longest gap. With fewer than
  // three wins nothing would be left to average: then the plain mean of the intervals, and
  // 0 without any win.
  double AverageExcludingExtremes() const;

  // The rows the result list shows for this table.
  std::vector<std::string> ListRows() const;
  // The four report rows (回, 等, 口, 差), each ending in "\n", for a label text already
  // converted by ReportLabelText.
  std::string ReportBlock(std::string_view label_text) const;
  // The same block written at `out`, which has room for ReportBlockBound bytes; returns its
  // end. For callers that write many blocks into one buffer.
  std::size_t ReportBlockBound(std::size_t label_size) const;
  char* WriteReportBlock(std::string_view label_text, char* out) const;

 private:
  std::array<int, 6> units_{};
  std::array<int, 6> draws_{};
  int two_hit_units_ = 0;
  int two_hit_draws_ = 0;
  int win_draws_ = 0;
  double amount_ = 0.0;
  int gap_ = 0;
  int longest_gap_ = -1;
  std::array<int, 8> sequence_wins_{};
  std::vector<WinLogEntry> win_log_;
};

// Inline: the scorers call it for every winning step.
[[gnu::always_inline]] inline void WinningStatsTable::AddStep(int target_draw,
                                                              const StepScore& score) {
  int step_units = 0;
  int best_grade = 0;
  for (int g = 1; g <= 5; ++g) {
    units_[g] += score.units[g];
    if (score.units[g] > 0) {
      ++draws_[g];
      if (best_grade == 0) best_grade = g;
    }
    step_units += score.units[g];
  }
  two_hit_units_ += score.two_hit;
  if (score.two_hit > 0) ++two_hit_draws_;
  amount_ += score.amount;
  if (best_grade != 0) {
    ++win_draws_;
    win_log_.push_back({target_draw, best_grade, step_units, gap_ + 1});
    longest_gap_ = std::max(longest_gap_, gap_);
    gap_ = 0;
  } else {
    ++gap_;
  }
}

// The total prize row of the result list for an amount in yen; empty below 1000 yen.
std::string AmountRow(double yen);

// The caller's label as the report's label columns: "_" becomes ",", ")" and "(" spaces.
std::string ReportLabelText(std::string_view label);
// The origin draw a past-winning label names: the integer value of its second-to-last
// comma-separated piece; 0 when there is none.
int OriginDrawOf(std::string_view label_text);

// Takes the grade-1 win of the draw a pattern came from out of its score: the units become 0
// and their prize money, one prize per unit, leaves the amount.
void RemoveOriginWin(StepScore& score, double grade_one_prize);

// The report's header lines.
std::string PastWinningReportHeader();
std::string ReportHeader(int position_columns);  // "Mode," "No1," ... and the common tail
const char* ReportHeaderTail();
const char* ReportRowFormat();

}  // namespace tallyroll
