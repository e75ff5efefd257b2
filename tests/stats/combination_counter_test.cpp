#include <gtest/gtest.h>

#include <map>
#include <random>

#include "stats/counter_table.h"

namespace tallyroll {
namespace {

ValueRow Group(std::array<int, 7> v) {
  return {0, v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

TEST(PositionSubsets, CountsAndOrder) {
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(static_cast<int>(PositionSubsets(k).size()), SubsetCount(k)) << k;
  }
  const auto& pairs = PositionSubsets(2);
  EXPECT_EQ(pairs.front().positions[0], 1);
  EXPECT_EQ(pairs.front().positions[1], 2);
  EXPECT_EQ(pairs.back().positions[0], 6);
  EXPECT_EQ(pairs.back().positions[1], 7);
  // Sixes are ordered by the position they leave out: first without 1, last without 7.
  const auto& sixes = PositionSubsets(6);
  EXPECT_EQ(sixes.front().positions[0], 2);
  EXPECT_EQ(sixes.back().positions[5], 6);
}

class CounterTableTest : public ::testing::Test {
 protected:
  void SetUp() override { table.Build(10); }
  CounterTable table;
};

TEST_F(CounterTableTest, SharedFourNumbersMergeIntoOneRun) {
  table.AddGroup(Group({1, 2, 3, 4, 10, 20, 30}), 1, 6);
  table.AddGroup(Group({1, 2, 3, 4, 11, 21, 31}), 1, 6);
  table.AddGroup(Group({1, 2, 3, 4, 12, 22, 32}), 1, 6);
  table.MergeRows(4, 6);
  const ListCounter& fours = *table.list_counter(4);
  int runs = 0, zeroed = 0;
  const std::uint64_t key = CombinationEntry::MakeKey(4, std::array<int, 4>{1, 2, 3, 4}.data());
  for (const CombinationEntry& e : fours.entries()) {
    if (e.key != key) continue;
    if (e.count == 3) {
      ++runs;
    } else {
      EXPECT_EQ(e.count, 0);
      ++zeroed;
    }
  }
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(zeroed, 2);
  EXPECT_EQ(fours.maximum_count(), 3);
  // Lookups give the total, the same every time, and 0 for an absent combination.
  EXPECT_EQ(fours.LookUp4(1, 2, 3, 4), 3);
  EXPECT_EQ(fours.LookUp4(1, 2, 3, 4), 3);
  EXPECT_EQ(fours.LookUp4(1, 2, 3, 10), 1);
  EXPECT_EQ(fours.LookUp4(5, 6, 7, 8), 0);
  // A counter answers only for its own arity.
  EXPECT_EQ(fours.LookUp3(1, 2, 3), -1);
  EXPECT_EQ(table.counter(3)->LookUp4(1, 2, 3, 4), -1);
  EXPECT_EQ(table.counter(3)->LookUp3(1, 2, 3), 3);
  // The direct counters are indexed in stored order.
  EXPECT_EQ(table.counter(2)->LookUp2(1, 2), 3);
  EXPECT_EQ(table.counter(2)->LookUp2(2, 1), 0);
  EXPECT_EQ(table.counter(1)->maximum_count(), 3);
  // The same totals before a merge, by summing the unmerged entries.
  CounterTable unmerged;
  unmerged.Build(10);
  for (int i = 0; i < 3; ++i) unmerged.AddGroup(Group({1, 2, 3, 4, 10 + i, 20 + i, 30 + i}), 1, 6);
  EXPECT_EQ(unmerged.counter(4)->LookUp4(1, 2, 3, 4), 3);
}

TEST_F(CounterTableTest, NoRepeatKeepsMaximumUnset) {
  table.AddGroup(Group({1, 2, 3, 4, 5, 6, 7}), 1, 6);
  table.AddGroup(Group({8, 9, 10, 11, 12, 13, 14}), 1, 6);
  table.MergeRows(4, 6);
  for (int k = 4; k <= 6; ++k) EXPECT_EQ(table.counter(k)->maximum_count(), -1) << k;
  EXPECT_EQ(table.counter(1)->maximum_count(), 1);
  EXPECT_EQ(table.counter(7)->LookUp7(1, 2, 3, 4, 5, 6, 7), 0);  // row 7 was not fed
}

TEST_F(CounterTableTest, ResetClearsEverything) {
  table.AddGroup(Group({1, 2, 3, 4, 5, 6, 7}), 1, 6);
  table.AddGroup(Group({1, 2, 3, 4, 5, 6, 7}), 1, 6);
  table.MergeRows(4, 6);
  table.ResetRows(1, 7);
  EXPECT_EQ(table.counter(1)->LookUp1(1), 0);
  EXPECT_EQ(table.counter(3)->LookUp3(1, 2, 3), 0);
  EXPECT_EQ(table.counter(6)->LookUp6(1, 2, 3, 4, 5, 6), 0);
  EXPECT_EQ(table.list_counter(5)->used_entries(), 0);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(table.counter(k)->maximum_count(), -1) << k;
}

TEST(CounterSet, EmptyHistoryCountsNothing) {
  CounterSet set;
  set.BuildAll(0);
  EXPECT_EQ(set.HistoryCounters.counter(1)->LookUp1(5), 0);
  EXPECT_EQ(set.HistoryCounters.counter(3)->LookUp3(1, 2, 3), 0);
  EXPECT_EQ(set.HistoryCounters.counter(4)->LookUp4(1, 2, 3, 4), 0);
  EXPECT_EQ(set.HistoryCounters.counter(0), nullptr);
  // Out-of-range values neither count nor crash.
  EXPECT_EQ(set.HistoryCounters.counter(2)->LookUp2(-1, 99), 0);
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// A long list, merged twice with more groups between: every key sorted, each run's count in
// its first entry and the rest 0, the totals those of a plain count.
TEST(ListCounter, LongListsMergeIntoSortedRuns) {
  ListCounter4 counter(400);
  std::map<std::uint64_t, int> expected;
  std::mt19937 random(9);
  auto add = [&](int groups) {
    for (int g = 0; g < groups; ++g) {
      ValueRow row{};
      // Few distinct values, so that many combinations repeat.
      for (int i = 1; i <= 7; ++i) row[i] = 1 + static_cast<int>(random() % 9);
      counter.AddGroup(row);
      for (const PositionSubset& s : PositionSubsets(4)) {
        int values[4];
        for (int i = 0; i < 4; ++i) values[i] = row[s.positions[i]];
        ++expected[CombinationEntry::MakeKey(4, values)];
      }
    }
  };
  for (int round = 0; round < 2; ++round) {
    add(150);
    counter.Merge();
    const std::vector<CombinationEntry>& entries = counter.entries();
    ASSERT_EQ(entries.size(), 35u * 150u * (round + 1));
    std::map<std::uint64_t, int> totals;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (i > 0) {
        ASSERT_LE(entries[i - 1].key, entries[i].key);
        if (entries[i - 1].key == entries[i].key) {
          EXPECT_EQ(entries[i].count, 0);
        }
      }
      totals[entries[i].key] += entries[i].count;
    }
    EXPECT_EQ(totals, expected);
  }
}

}  // namespace
}  // namespace tallyroll
