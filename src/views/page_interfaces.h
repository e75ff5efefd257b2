// What the main views need from the three selection pages. The pages live one layer up and
// implement these; the main views reach them only through here.
#pragma once

#include <array>
#include <vector>

#include "scoring/step_score.h"

namespace tallyroll {

class Dialog;

// Winning units of grades 1..5, the two-hit units and the amount in yen of one scoring of the
// target draw: the score type of the step table.
using Evaluation = StepScore;

// Per sequence 1..7 (entries 1..7), the steps at which it hit three or more; entry 0 unused.
using SequenceWinCount = std::array<int, 8>;

// The numbers struck out on the 削除数字 page, ascending.
struct DeletedNumberSet {
  std::vector<int> numbers;
  std::array<bool, 44> deleted{};
  int count() const { return static_cast<int>(numbers.size()); }
};

// A page that scores the current selection against the target draw.
class ScoringPage {
 public:
  virtual ~ScoringPage() = default;
  virtual Dialog& page() = 0;
  // Collects the picked numbers, grades the seven sequences and works out the amount; keeps
  // the result. With scoring flag 1 the per-sequence buttons show which scored and the prize
  // panel shows the draw.
  virtual void Prepare(int scoring_flag, SequenceWinCount* win_count) = 0;
  // The kept result of the last Prepare.
  virtual Evaluation Evaluate() const = 0;
};

// " 数 列 " page: the seven sequence lists (ids::kSequenceLists), the captions above them and
// the row summary list.
class SequencePage : public ScoringPage {};

// 組合せ予想 page: one pattern of positions per sequence.
class CombinationPage : public ScoringPage {
 public:
  // The page's own reaction to a change of the selection of pattern list k (0..6).
  virtual void HandlePatternSelChange(int k) = 0;
  virtual void MarkMinimum() = 0;
  virtual void MarkMaximum() = 0;
  // The largest number of selected rows over the seven pattern lists.
  virtual int LargestPatternSize() const = 0;
};

// 削除数字 page.
class DeletionPage {
 public:
  virtual ~DeletionPage() = default;
  virtual Dialog& page() = 0;
  // Brings the numbers struck out by appearance rank up to date with the appearance list.
  virtual void RefreshDerivedFlags() = 0;
  virtual DeletedNumberSet DeletedNumbers() const = 0;
};

}  // namespace tallyroll
