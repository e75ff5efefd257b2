// A table of eight counter rows (row 0 empty, row k counts combinations of k values), and the
// three tables the program keeps: one for the history, one for the hit ranks of the
// sequence-hit analysis and one for the draws of the current analysis window.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "stats/combination_counter.h"
#include "stats/position_subsets.h"
#include "stats/value_row.h"

namespace tallyroll {

struct CounterDescriptor {
  int direct = 0;        // 1 for arities 1..3
  int arity = 0;         // 0 in the empty row
  int subset_count = 0;  // C(7, arity)
  const std::vector<PositionSubset>* position_subsets = nullptr;
  std::unique_ptr<CombinationCounter> counter;  // null until built
};

class CounterTable {
 public:
  CounterTable();

  const CounterDescriptor& row(int k) const { return rows_[k]; }
  // The counter of row k (1..7); null before Build and for row 0.
  CombinationCounter* counter(int k) const;
  ListCounter* list_counter(int k) const;

  // Creates the counter of every row for a history of `draws` draws (the factory).
  void Build(int draws);
  void Destroy();
  bool built() const { return rows_[1].counter != nullptr; }

  // Resets rows first..last.
  void ResetRows(int first, int last);
  // Adds the group to rows first..last.
  void AddGroup(const ValueRow& row, int first, int last);
  // Merges the list rows among first..last.
  void MergeRows(int first, int last, const std::function<void()>& tick = {});

  // Shortcuts for the single-number row.
  int SingleCount(int number) const;

 private:
  std::vector<CounterDescriptor> rows_;
};

// The factory: the counter kind of the row's arity, or null for arity 0.
std::unique_ptr<CombinationCounter> MakeCounter(int arity, int draws);

struct CounterSet {
  CounterTable WindowCounters;
  CounterTable HitRankCounters;
  CounterTable HistoryCounters;

  void BuildAll(int draws);
};

}  // namespace tallyroll
