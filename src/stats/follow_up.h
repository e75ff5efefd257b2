// The follow-up computation: for the draws of the analysis window, how often each number was
// drawn right after a draw holding another number; seven rankings of 1..43 (the sequences), one
// per number of the reference draw, and the ranks at which the target draw's numbers stand.
#pragma once

#include <array>
#include <vector>

#include "stats/counter_table.h"
#include "stats/value_row.h"

namespace tallyroll {

class DrawTable;

// The stretch of history the views and analyses work on. Draw numbers are rows of the table.
struct AnalysisWindow {
  int start = 0;         // S: first draw whose predecessor pair is counted
  int end = 0;           // E: last draw counted
  int base = 0;          // the draw the reference draw is found from (E after every update)
  int target = 0;        // T: the draw looked up in the sequences (E + 1 after every update)
  int width = 0;         // W: last value read from 個数計算範囲
  int target_count = 0;  // last value read from 対象の抽選回数
};

// Window updates; `width` is the value of 個数計算範囲 read by the caller.
void UpdateWindowFromStart(AnalysisWindow& window, int width);
void UpdateWindowFromEnd(AnalysisWindow& window, int width);
// N - W - C, the first window start of the sequence-hit analysis, clamped to the int range.
int FirstWindowStart(int draws, int width, int target_count);

struct SequenceCandidate {
  int score = 0;   // follow count x 10000 / single count of the number in the window
  int follow = 0;  // how often the number followed the reference number
  int number = 0;
};

// Candidate 0 stays first (number 0); candidates 1..43 are ranks 1..43.
using Sequence = std::array<SequenceCandidate, 44>;

struct FollowUpOptions {
  bool order_changed = false;  // 順番変更: newest draw first, complete rows stop collecting
  int base_value = 0;          // 数列の基準値: the reference draw is base - this
};

class FollowUpSequences {
 public:
  // Recomputes every output from the window. `window_counters` gets row 1 reset and the
  // numbers of every draw of the window counted in it (the appearance list reads it; its other
  // rows are not used). Draws outside the table read as seven zeros, which count nothing.
  void Compute(const DrawTable& table, const AnalysisWindow& window, const FollowUpOptions& options,
               CounterTable& window_counters);

  // The outputs for `window` when it lies one draw after the window of the last Compute or
  // Slide with the same options: the first pair of the old window is taken out of the follow
  // counts and the new last pair put in, instead of counting the whole window again. With
  // 順番変更 a number's row holds the newest pairs up to the one that first fills every column;
  // the new pair comes first and the oldest pairs the row no longer needs go. Otherwise it
  // computes from scratch. Leaves no counter table behind: for the sequence-hit analysis,
  // which reads the hit ranks only.
  void Slide(const DrawTable& table, const AnalysisWindow& window, const FollowUpOptions& options);

  // Sequence k = 1..7.
  const Sequence& sequence(int k) const { return sequences_[k]; }
  int NumberAtRank(int k, int rank) const { return sequences_[k][rank].number; }
  // Hit ranks of sequence k: elements 1..7 hold the ranks of the target numbers, ascending and
  // right-aligned after zeros.
  const ValueRow& hit_ranks(int k) const { return hit_ranks_[k]; }
  const ValueRow& target_numbers() const { return target_; }
  const ValueRow& reference_numbers() const { return reference_; }
  const ValueRow& current_numbers() const { return current_; }
  int follow(int a, int b) const { return follow_[a][b]; }

 private:
  // Counts the pair (draw r - 1, draw r) into the follow counts and draw r into the singles.
  void CountPair(const DrawTable& table, int r, int delta);
  // 順番変更: finds, after a Compute, which pairs each row counts; false when the table has a
  // draw holding a number twice (the rows then cannot be slid).
  bool PrepareOrderedSlide(const DrawTable& table);
  // 順番変更: the window's counted draws moved from old_first..old_last to first..last.
  void SlideOrdered(const DrawTable& table, long long old_first, long long old_last,
                    long long first, long long last);
  // Adds (delta 1) or takes out (-1) the draw r to or from row a and the row's empty columns.
  void CountInRow(const DrawTable& table, int a, int r, int delta);
  // The reference, current and target draws, the sequences and the hit ranks.
  void Finish(const DrawTable& table, const AnalysisWindow& window, const FollowUpOptions& options);

  std::array<std::array<int, 44>, 44> follow_{};
  std::array<int, 44> singles_{};  // appearances of each number in the window
  // What the counts above stand for; Slide continues from them.
  bool slidable_ = false;
  AnalysisWindow counted_{};
  FollowUpOptions counted_options_{};
  // 順番変更: per number a, the oldest draw counted into its row by Compute (0 for none); the
  // draws r whose predecessor holds a, ascending; the row's pairs as a range of these
  // (from, end); its columns 1..43 still at 0.
  std::array<int, 44> oldest_counted_{};
  bool ordered_ready_ = false;
  std::array<std::vector<int>, 44> after_draws_;
  std::array<int, 44> row_from_{};
  std::array<int, 44> row_end_{};
  std::array<int, 44> empty_columns_{};
  ValueRow current_{};
  ValueRow reference_{};
  ValueRow target_{};
  std::array<Sequence, 8> sequences_{};
  std::array<ValueRow, 8> hit_ranks_{};
};

// Reads columns 3..9 (six main numbers, bonus) of a draw; zeros for rows outside 1..N + 1.
ValueRow ReadDrawNumbers(const DrawTable& table, int row);

}  // namespace tallyroll
