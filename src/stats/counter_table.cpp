/*
 * Owns one combination counter per arity and passes each group, reset or merge on to a range of
 * rows. The constructor fills in the fixed description of rows 1..7, and Build then creates the
 * counters from each row's arity. Until Build, and again after Destroy, the counter pointers are
 * null, so the row loops skip those rows instead of failing.
 */
#include "stats/counter_table.h"

namespace tallyroll {

CounterTable::CounterTable() : rows_(8) {
  for (int k = 1; k <= 7; ++k) {
    rows_[k].direct = k <= 3 ? 1 : 0;
    rows_[k].arity = k;
    rows_[k].subset_count = SubsetCount(k);
    rows_[k].position_subsets = &PositionSubsets(k);
  }
}

CombinationCounter* CounterTable::counter(int k) const {
  if (k < 0 || k > 7) return nullptr;
  return rows_[k].counter.get();
}

// The downcast relies on MakeCounter giving rows 4..7 a ListCounter; a k above 7 comes back from
// counter() as null and stays null.
ListCounter* CounterTable::list_counter(int k) const {
  return k >= 4 ? static_cast<ListCounter*>(counter(k)) : nullptr;
}

std::unique_ptr<CombinationCounter> MakeCounter(int arity, int draws) {
  switch (arity) {
    case 1:
      return std::make_unique<DirectCounter1>(draws);
    case 2:
      return std::make_unique<DirectCounter2>(draws);
    case 3:
      return std::make_unique<DirectCounter3>(draws);
    case 4:
      return std::make_unique<ListCounter4>(draws);
    case 5:
      return std::make_unique<ListCounter5>(draws);
    case 6:
      return std::make_unique<ListCounter6>(draws);
    case 7:
      return std::make_unique<ListCounter7>(draws);
    default:
      return nullptr;
  }
}

void CounterTable::Build(int draws) {
  // Row 0 has arity 0, so the factory leaves it null. Counters from an earlier Build are destroyed
  // here along with their counts.
  for (CounterDescriptor& row : rows_) row.counter = MakeCounter(row.arity, draws);
}

void CounterTable::Destroy() {
  for (CounterDescriptor& row : rows_) row.counter.reset();
}

void CounterTable::ResetRows(int first, int last) {
  for (int k = first; k <= last; ++k) {
    if (CombinationCounter* c = counter(k)) c->Reset();
  }
}

void CounterTable::AddGroup(const ValueRow& row, int first, int last) {
  for (int k = first; k <= last; ++k) {
    if (CombinationCounter* c = counter(k)) c->AddGroup(row);
  }
}

void CounterTable::MergeRows(int first, int last, const std::function<void()>& tick) {
  for (int k = first; k <= last; ++k) {
    if (ListCounter* c = list_counter(k)) c->Merge(tick);
  }
}

int CounterTable::SingleCount(int number) const {
  CombinationCounter* c = counter(1);
  // An unbuilt table reads as count 0, not as the -1 that lookups use for a wrong arity.
  return c ? c->LookUp1(number) : 0;
}

void CounterSet::BuildAll(int draws) {
  WindowCounters.Build(draws);
  HitRankCounters.Build(draws);
  HistoryCounters.Build(draws);
}

}  // namespace tallyroll
