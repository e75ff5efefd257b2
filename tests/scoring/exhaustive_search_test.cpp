#include "scoring/exhaustive_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "scoring/exhaustive_planes.h"
#include "scoring/step_score.h"
#include "support/history_fixtures.h"

namespace tallyroll {
namespace {

// A shortened history: 400 generated draws, 150 steps over windows of 60 draws.
const StepTable& ShortSteps() {
  // Static like the steps, so the lambda below can use it without a capture, and it is destroyed
  // after them.
  static const DrawTable table = GeneratedHistory(400, 11);
  static const StepTable steps = [] {
    StepParams params;
    params.count = 150;
    params.width = 60;
    params.base = 0;
    return StepTable::Build(table, params);
  }();
  return steps;
}

// The figures of the ordinary evaluation: the whole table of the run, as 計算 builds it.
SelectionTotals OrdinaryTotals(const StepTable& steps, PositionMask selection, int origin) {
  // The same selection is applied to all seven sequences of a step; origin 0 excludes no draw.
  const WinningStatsTable table = EvaluateSelection(steps, SamePatternForAll(selection), origin);
  return {table.TotalUnits(), table.GradeDraws()};
}

std::string Describe(PositionMask mask) {
  std::string text;
  for (int p : PositionsOfMask(mask)) text += std::to_string(p) + ",";
  return text;
}

TEST(GradeRule, TableOfHits) {
  struct Case {
    int hits;
    bool bonus;
    int grade;
  };
  // The bonus decides only at five hits, 2等 with it and 3等 without. Six hits stay grade 1 and four
  // stay grade 4 with or without it, and one hit plus the bonus wins nothing.
  const Case cases[] = {{6, false, 1},       {6, true, 1},      {5, true, 2},
                        {5, false, 3},       {4, true, 4},      {3, false, 5},
                        {2, false, kTwoHit}, {1, true, kNoWin}, {0, false, kNoWin}};
  for (const Case& c : cases) {
    // GradeSequence both returns the grade and adds it to the score, so both are compared. Two
    // hits go to a counter of their own and not to the units.
    StepScore score;
    EXPECT_EQ(GradeSequence(c.hits, c.bonus, score), c.grade) << c.hits << c.bonus;
    StepScore expected;
    if (c.grade == kTwoHit) expected.two_hit = 1;
    if (c.grade >= 1 && c.grade <= 5) expected.units[c.grade] = 1;
    EXPECT_EQ(score, expected) << c.hits << c.bonus;
  }
}

// The fast totals equal the whole evaluation, for selections of every size, with and without
// the exclusion of an origin draw.
TEST(SelectionTotals, EqualTheWholeEvaluation) {
  const StepTable& steps = ShortSteps();
  ASSERT_EQ(steps.step_count(), 150);
  std::mt19937 random(5);
  std::vector<PositionMask> selections = {0, kAllPositions, MaskOfPositions({1, 2, 3, 4, 5, 6})};
  for (int i = 0; i < 200; ++i) {
    PositionMask mask = 0;
    const int size = 3 + static_cast<int>(random() % 12);
    while (std::popcount(mask) < size) mask |= PositionBit(1 + static_cast<int>(random() % 43));
    selections.push_back(mask);
  }
  const int origin = steps.steps()[70].target;
  const std::size_t all_steps = static_cast<std::size_t>(steps.step_count());
  for (PositionMask mask : selections) {
    EXPECT_EQ(steps.Totals(mask), OrdinaryTotals(steps, mask, 0)) << Describe(mask);
    EXPECT_EQ(
        SumTotalsPortable(steps.main_masks().data(), steps.bonus_masks().data(), all_steps, mask),
        steps.Totals(mask))
        << Describe(mask);
    // The vector kernel (AVX-512 where the processor has it) against the portable one.
    for (bool without_grade_one : {false, true}) {
      EXPECT_EQ(SumTotals(steps.main_masks().data(), steps.bonus_masks().data(), all_steps, mask,
                          without_grade_one),
                SumTotalsPortable(steps.main_masks().data(), steps.bonus_masks().data(), all_steps,
                                  mask, without_grade_one))
          << Describe(mask) << without_grade_one;
    }
    EXPECT_EQ(steps.Totals(mask, origin), OrdinaryTotals(steps, mask, origin)) << Describe(mask);
  }
  // Every position chosen: six hits in every sequence, one 1等 draw per step.
  EXPECT_EQ(steps.Totals(kAllPositions), (SelectionTotals{150 * 7, 150}));
  EXPECT_EQ(steps.Totals(kAllPositions, origin), (SelectionTotals{149 * 7, 149}));
  // A draw that is no target of the run excludes nothing.
  EXPECT_EQ(steps.Totals(kAllPositions, 3), steps.Totals(kAllPositions));
}

TEST(ExhaustiveSearch, EqualsScoringEverySubset) {
  const StepTable& steps = ShortSteps();
  struct Case {
    const char* what;
    int k;
    std::vector<int> positions;
    int origin_step;  // -1 for none
  };
  const Case cases[] = {
      {"K=3 over 12 positions", 3, {1, 2, 3, 4, 5, 6, 9, 12, 20, 25, 30, 43}, -1},
      {"K=3 over 12 positions, origin excluded", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 40},
      {"K=5 over 10 positions", 5, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, -1},
      {"K=2: nothing can win", 2, {1, 2, 3, 4, 5}, -1},
      {"K=8 over 10 positions: the last position after six hits",
       8,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       -1},
  };
  for (const Case& c : cases) {
    const PositionMask positions = MaskOfPositions(c.positions);
    const int origin = c.origin_step >= 0 ? steps.steps()[c.origin_step].target : 0;
    // Brute force: every subset through the ordinary evaluation, then sorted.
    std::vector<RankedSelection> expected;
    const int p = static_cast<int>(c.positions.size());
    for (unsigned bits = 0; bits < (1u << p); ++bits) {
      if (std::popcount(bits) != c.k) continue;
      PositionMask mask = 0;
      for (int i = 0; i < p; ++i) {
        if (bits & (1u << i)) mask |= PositionBit(c.positions[i]);
      }
      expected.push_back({mask, OrdinaryTotals(steps, mask, origin)});
    }
    std::sort(expected.begin(), expected.end(), RanksBefore);
    ASSERT_EQ(expected.size(), SubsetCount(p, c.k)) << c.what;
    ASSERT_GT(expected.front().totals.total_units, c.k >= 3 ? 0 : -1) << c.what;

    for (int threads : {1, 4}) {
      for (int top : {static_cast<int>(expected.size()), 7}) {
        {
          ExhaustiveOptions options;
          options.k = c.k;
          options.positions = positions;
          options.top = top;
          options.threads = threads;
          options.excluded_origin = origin;
          const ExhaustiveResult result = RunExhaustiveSearch(steps, options);
          EXPECT_TRUE(result.completed);
          EXPECT_EQ(result.evaluated, expected.size()) << c.what;
          const std::vector<RankedSelection> want(expected.begin(), expected.begin() + top);
          EXPECT_EQ(result.best, want) << c.what << ", " << threads << " threads, top " << top;
        }
      }
    }
  }
}

// On a history repeating three draws the last positions (the most frequent followers) win in all
// seven sequences of every step: a last position's counters grow by seven units a step, the most
// they can, over many more steps than a byte holds. The search ranks as brute force does.
TEST(ExhaustiveSearch, EveryStepWinningInAllSequences) {
  static const DrawTable table = CyclingHistory(500);
  StepParams params;
  params.count = 400;
  params.width = 30;
  const StepTable steps = StepTable::Build(table, params);
  ASSERT_EQ(steps.step_count(), 400);
  const std::vector<int> positions = {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
  struct Case {
    int k;
    int origin_step;  // -1 for none
  };
  for (const Case& c : {Case{6, -1}, Case{4, -1}, Case{6, 200}, Case{3, 10}, Case{7, -1}}) {
    const int origin = c.origin_step >= 0 ? steps.steps()[c.origin_step].target : 0;
    std::vector<RankedSelection> expected;
    const int p = static_cast<int>(positions.size());
    for (unsigned bits = 0; bits < (1u << p); ++bits) {
      if (std::popcount(bits) != c.k) continue;
      PositionMask mask = 0;
      for (int i = 0; i < p; ++i) {
        if (bits & (1u << i)) mask |= PositionBit(positions[i]);
      }
      expected.push_back({mask, OrdinaryTotals(steps, mask, origin)});
    }
    std::sort(expected.begin(), expected.end(), RanksBefore);
    // The history does what it is for: the best selection wins in (nearly) every lane.
    ASSERT_GE(expected.front().totals.total_units, 7 * 399) << c.k;
    ExhaustiveOptions options;
    options.k = c.k;
    options.positions = MaskOfPositions(positions);
    options.top = static_cast<int>(expected.size());
    options.threads = 2;
    options.excluded_origin = origin;
    EXPECT_EQ(RunExhaustiveSearch(steps, options).best, expected)
        << "K=" << c.k << ", origin step " << c.origin_step;
  }
}

// The AVX-512 count of common bits equals the portable one on every length the search uses.
TEST(ExhaustivePlanes, WideAndPortableCountsAgree) {
  std::mt19937_64 random(3);
  for (std::size_t words : {8u, 16u, 48u, 264u}) {
    std::vector<std::uint64_t> a(words), b(words);
    for (std::size_t i = 0; i < words; ++i) {
      a[i] = random();
      b[i] = i % 5 == 0 ? ~std::uint64_t{0} : random();
    }
    EXPECT_EQ(CountCommonBits(a.data(), b.data(), words),
              CountCommonBitsPortable(a.data(), b.data(), words))
        << words << (CommonBitsAreWide() ? " words, AVX-512" : " words, portable only");
  }
}

TEST(ExhaustiveSearch, RankingRule) {
  // Total units come first, then draws: {5, 1} beats {4, 3}. On equal totals the positions are
  // compared in ascending order, so {1, 2, 9} precedes {1, 3, 4} because 2 is below 3, although 9
  // is above 4.
  const RankedSelection more_units{MaskOfPositions({7, 8, 9}), {5, 1}};
  const RankedSelection more_draws{MaskOfPositions({4, 5, 6}), {4, 3}};
  const RankedSelection first{MaskOfPositions({1, 2, 9}), {4, 2}};
  const RankedSelection second{MaskOfPositions({1, 3, 4}), {4, 2}};
  const std::vector<RankedSelection> order = {more_units, more_draws, first, second};
  for (std::size_t i = 0; i < order.size(); ++i) {
    // No entry may rank before itself; std::sort above relies on such a strict order.
    EXPECT_FALSE(RanksBefore(order[i], order[i]));
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      EXPECT_TRUE(RanksBefore(order[i], order[j])) << i << " " << j;
      EXPECT_FALSE(RanksBefore(order[j], order[i])) << i << " " << j;
    }
  }
  EXPECT_EQ(SubsetCount(43, 6), 6096454u);
  EXPECT_EQ(SubsetCount(5, 6), 0u);
}

// Returning false from the progress callback stops the workers; the search says so.
TEST(ExhaustiveSearch, ProgressAndStop) {
  const StepTable& steps = ShortSteps();
  ExhaustiveOptions options;
  options.k = 10;  // 1.9 billion selections: seconds even on many cores
  options.threads = 2;
  int calls = 0;
  ExhaustiveProgress last;
  // Reports before the first finished piece of work know no time left yet; they do not count.
  const ExhaustiveResult result = RunExhaustiveSearch(steps, options, [&](const auto& p) {
    if (p.done == 0) return true;
    last = p;
    return ++calls < 2;
  });
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(last.total, SubsetCount(43, 10));
  EXPECT_LT(result.evaluated, last.total);
  EXPECT_GT(last.seconds_left, 0.0);
  EXPECT_LE(result.best.size(), 100u);
}

}  // namespace
}  // namespace tallyroll
