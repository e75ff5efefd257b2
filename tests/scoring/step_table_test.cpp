#include "scoring/step_table.h"

#include <gtest/gtest.h>

#include <numeric>

#include "support/history_fixtures.h"

namespace tallyroll {
namespace {

DrawRecord Draw(int number, std::array<int, 6> main, int bonus) {
  DrawRecord r;
  r.number = number;
  r.date = DrawDateOf(2001, 1, number);
  r.main = main;
  r.bonus = bonus;
  r.prize = {100000000.0 * number, 0, 0, 0, 1000};
  return r;
}

SequenceOrder Ascending(std::vector<int> numbers) {
  SequenceOrder order{};
  for (std::size_t i = 0; i < numbers.size(); ++i) order[i] = static_cast<std::uint8_t>(numbers[i]);
  return order;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A window of width 1 counts the pairs (1, 2) and (2, 3); only 8 of the reference draw 3 was
// drawn before draw 3, so sequence 1 ends with the numbers that followed it, and the other
// six sequences have no follow-up at all.
TEST(ComputeSequenceOrders, WidthOneWindowByHand) {
  const DrawTable table =
      TableOf({Draw(1, {1, 2, 3, 4, 5, 6}, 7), Draw(2, {1, 8, 9, 10, 11, 12}, 13),
               Draw(3, {8, 14, 15, 16, 17, 18}, 19), Draw(4, {2, 9, 14, 20, 21, 22}, 8)});
  const auto sequences = ComputeSequenceOrders(table, 2, 1, 0, false);
  EXPECT_EQ(sequences[1], Ascending(Join(Join(Join(Range(1, 7), Range(9, 13)), Range(20, 43)),
                                         {8, 14, 15, 16, 17, 18, 19})));
  for (int k = 2; k <= 7; ++k) EXPECT_EQ(sequences[k], Ascending(Range(1, 43))) << k;

  StepParams params;
  params.count = 1;
  params.width = 1;
  const StepTable steps = StepTable::Build(table, params);
  ASSERT_EQ(steps.steps().size(), 1u);
  const StepEntry& step = steps.steps()[0];
  EXPECT_EQ(steps.first_start(), 2);
  EXPECT_EQ(step.target, 4);
  EXPECT_EQ(step.main_ranks[1], MaskOfPositions({2, 8, 13, 14, 15, 38}));
  EXPECT_EQ(step.bonus_rank[1], 37);
  EXPECT_EQ(step.main_ranks[2], MaskOfPositions({2, 9, 14, 20, 21, 22}));
  EXPECT_EQ(step.bonus_rank[2], 8);
  EXPECT_EQ(step.prize[1], 400000000.0);

  // Deleting 1 and 9 moves every later rank up by one, and 9 loses its row.
  params.deletion.condition = DeletionRule::kApply;
  params.deletion.numbers[1] = params.deletion.numbers[9] = true;
  const StepEntry deleted = StepTable::Build(table, params).steps()[0];
  EXPECT_EQ(deleted.main_ranks[2], MaskOfPositions({1, 12, 18, 19, 20}));
  EXPECT_EQ(deleted.bonus_rank[2], 7);
}

// 1 is in every draw. With 順番変更 the newest draws 9..3 already bring every number after 1,
// so its row is complete and draw 2 no longer counts; without the option it does.
TEST(ComputeSequenceOrders, OrderOptionFreezesCompleteRows) {
  std::vector<DrawRecord> draws = {Draw(1, {1, 20, 21, 22, 23, 24}, 25),
                                   Draw(2, {1, 2, 3, 4, 5, 6}, 7)};
  for (int g = 0; g < 7; ++g) {
    const int b = 2 + 6 * g;
    draws.push_back(Draw(3 + g, {1, b, b + 1, b + 2, b + 3, b + 4}, b + 5));
  }
  draws.push_back(Draw(10, {10, 11, 12, 13, 14, 15}, 16));
  const DrawTable table = TableOf(draws);
  EXPECT_EQ(ComputeSequenceOrders(table, 1, 8, 0, false)[1],
            Ascending(Join(Join(Range(8, 43), Range(2, 7)), {1})));
  EXPECT_EQ(ComputeSequenceOrders(table, 1, 8, 0, true)[1], Ascending(Join(Range(2, 43), {1})));
}

// The table built once for a run matches, step by step, the sequences computed afresh for
// every window: positions of the main numbers and of the bonus, with deleted numbers removed.
TEST(StepTable, IncrementalBuildMatchesFreshComputation) {
  const DrawTable generated = GeneratedHistory(260, 7);
  struct Case {
    const DrawTable* table;
    int count, width, base;
    bool order;
    std::vector<int> deleted;
    std::vector<int> deleted_ranks = {};
    int condition = DeletionRule::kApply;
  };
  const Case cases[] = {
      {&generated, 30, 1, 0, false, {}},
      {&generated, 30, 52, 0, false, {}},
      {&generated, 30, 52, 0, true, {}},
      {&generated, 25, 40, 7, false, {}},
      {&generated, 25, 40, 7, true, {}},
      {&generated, 20, 30, 31, false, {}},
      {&generated, 20, 30, -2, true, {}},
      {&generated, 40, 60, 3, true, {4, 17, 43}},
      {&generated, 40, 60, 0, false, {1, 2, 3, 40}},
      {&generated, 40, 60, 0, false, {1, 2, 3, 40}, {}, DeletionRule::kNone},
      {&generated, 40, 20, 2, false, {5}, {1, 2, 43}},
      {&generated, 40, 20, 2, true, {}, {3, 20}},
      {&generated, 30, 20, 0, false, {}, {1, 2, 3, 4, 5, 6}, DeletionRule::kNoCondition},
      {&generated,
       40,
       20,
       0,
       false,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
       DeletionRule::kAnd},
      {&generated, 10, 249, 5, true, {}},  // first window starts at draw 1
      {&ShippedHistory(), 12, 300, 0, true, {}},
      {&ShippedHistory(), 12, 1696, 2, false, {9}},
  };
  for (const Case& c : cases) {
    StepParams params;
    params.count = c.count;
    params.width = c.width;
    params.base = c.base;
    params.order = c.order;
    params.deletion.condition = c.condition;
    for (int d : c.deleted) params.deletion.numbers[d] = true;
    for (int r : c.deleted_ranks) params.deletion.ranks[r] = true;
    const StepTable steps = StepTable::Build(*c.table, params);
    const int n = c.table->draw_count();
    ASSERT_EQ(steps.first_start(), n - c.width - c.count);
    ASSERT_EQ(static_cast<int>(steps.steps().size()), c.count);
    for (int i = 0; i < c.count; ++i) {
      const int start = steps.first_start() + i;
      const int target = start + c.width + 1;
      const StepEntry& step = steps.steps()[i];
      ASSERT_EQ(step.target, target);
      const auto sequences = ComputeSequenceOrders(*c.table, start, c.width, c.base, c.order);
      // Struck out directly, or by appearance rank in this window.
      const std::array<int, 44> ranks = AppearanceRanks(*c.table, start, c.width);
      std::array<bool, 44> deleted{};
      for (int number = 1; number <= 43; ++number) {
        const bool by_number = params.deletion.numbers[number];
        bool by_rank = false;
        for (int r : c.deleted_ranks) by_rank = by_rank || ranks[r] == number;
        if (c.condition == DeletionRule::kApply) deleted[number] = by_number || by_rank;
        if (c.condition == DeletionRule::kAnd) deleted[number] = by_number && by_rank;
      }
      for (int k = 1; k <= 7; ++k) {
        PositionMask main = 0;
        int bonus = 0, row = 0;
        for (int number : sequences[k]) {
          if (deleted[number]) continue;
          ++row;
          for (int col = 3; col <= 8; ++col) {
            if (c.table->Number(target, col) == number) main |= PositionBit(row);
          }
          if (c.table->Number(target, 9) == number) bonus = row;
        }
        ASSERT_EQ(step.main_ranks[k], main) << "width " << c.width << " step " << i << " seq " << k;
        ASSERT_EQ(step.bonus_rank[k], bonus)
            << "width " << c.width << " step " << i << " seq " << k;
      }
    }
  }
}

// A count from a settings file may exceed the history: the steps before draw 1 find nothing
// and are not kept, so the table stays at most N steps long.
TEST(StepTable, CountBeyondTheHistory) {
  StepParams params;
  params.count = 50000000;
  params.width = 30;
  const DrawTable table = GeneratedHistory(80, 1);
  const StepTable steps = StepTable::Build(table, params);
  EXPECT_EQ(steps.first_start(), 80 - 30 - 50000000);
  EXPECT_EQ(steps.steps().size(), 80u);
  EXPECT_EQ(steps.StepAt(steps.first_start()), nullptr);
  EXPECT_EQ(steps.StepAt(-31), nullptr);
  ASSERT_NE(steps.StepAt(-30), nullptr);
  EXPECT_EQ(steps.StepAt(-30)->target, 1);
  EXPECT_EQ(steps.StepAt(49)->target, 80);
  EXPECT_EQ(steps.StepAt(50), nullptr);
}

TEST(StepTable, NoStepWhenCountAndWidthLeaveNone) {
  StepParams params;
  params.count = 0;
  params.width = 50;
  EXPECT_TRUE(StepTable::Build(GeneratedHistory(80, 1), params).steps().empty());
}

TEST(ScoreStep, GradeRule) {
  StepEntry step;
  step.prize = {0, 100000000, 10000000, 1000000, 10000, 1000};
  const PositionMask six = MaskOfPositions({1, 2, 3, 4, 5, 6});
  for (int k = 1; k <= 7; ++k) {
    step.main_ranks[k] = six;
    step.bonus_rank[k] = 7;
  }
  SequencePatterns patterns{};
  patterns[1] = six;                                        // 1等
  patterns[2] = MaskOfPositions({1, 2, 3, 4, 5, 7});        // five and the bonus: 2等
  patterns[3] = MaskOfPositions({1, 2, 3, 4, 5, 8});        // five without it: 3等
  patterns[4] = MaskOfPositions({1, 2, 3, 4, 10, 11, 12});  // 4等
  patterns[5] = MaskOfPositions({1, 2, 3});                 // 5等
  patterns[6] = MaskOfPositions({1, 2, 30});                // two hits
  patterns[7] = kAllPositions;                              // every position: still one unit
  std::array<int, 8> wins{};
  const StepScore score = ScoreStep(step, patterns, &wins);
  EXPECT_EQ(score.units, (std::array<int, 6>{0, 2, 1, 1, 1, 1}));
  EXPECT_EQ(score.two_hit, 1);
  EXPECT_EQ(score.amount, 200000000.0 + 10000000 + 1000000 + 10000 + 1000);
  EXPECT_EQ(wins, (std::array<int, 8>{0, 1, 1, 1, 1, 1, 0, 1}));

  // A bonus without a row (deleted) cannot make a 2等.
  step.bonus_rank[2] = 0;
  patterns[2] = MaskOfPositions({1, 2, 3, 4, 5}) | PositionBit(43);
  EXPECT_EQ(ScoreStep(step, patterns, nullptr).units[3], 2);
}

}  // namespace
}  // namespace tallyroll
