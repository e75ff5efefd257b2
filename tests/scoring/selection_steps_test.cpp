#include <gtest/gtest.h>

#include <random>
#include <string>

#include "scoring/best_selection_search.h"
#include "support/history_fixtures.h"

namespace tallyroll {
namespace {

// Everything a table shows: the report block (units, draws, gaps, prize money, the win log)
// and the result list (the sequences' wins, the averages).
std::string Shown(const WinningStatsTable& table) {
  std::string text = table.ReportBlock("label");
  for (const std::string& row : table.ListRows()) text += row + "\n";
  return text;
}

std::string Describe(PositionMask mask, int origin) {
  std::string text;
  for (int p : PositionsOfMask(mask)) text += std::to_string(p) + ",";
  return text + " origin " + std::to_string(origin);
}

// A stop that comes at the `at`th poll (never for 0), counting the polls.
struct CountedStop {
  int at = 0;
  int polls = 0;
  StopPoll Make() {
    return StopPoll([this] { return ++polls == at; });
  }
};

struct Scored {
  std::string shown;
  StepRunEnd end;
  int polls = 0;
};

template <class Score>
Scored RunWith(int stop_at, Score score) {
  CountedStop counted{stop_at};
  StopPoll stop = counted.Make();
  WinningStatsTable table;
  // A table left from an earlier evaluation must not show through.
  table.AddStep(1, StepScore{{0, 0, 0, 0, 0, 2}, 1, 1000.0});
  Scored run;
  run.end = score(stop, table);
  run.shown = Shown(table);
  run.polls = counted.polls;
  return run;
}

// The evaluation of one selection alike in all sequences gives the table, the end and the
// polls of the general one: selections of every size, origins with and without a grade-1
// win, stops at the first, a middle and the last poll, steps before draw 1 that are not stored.
TEST(ScoreSelectionSteps, EqualsScoringThePatternForAllSequences) {
  const DrawTable generated = GeneratedHistory(1400, 5);
  struct Case {
    const DrawTable* table;
    int count, width, base;
    bool order;
  };
  const Case cases[] = {
      {&generated, 1100, 200, 0, false},  // three polls: steps 0, 512 and 1024
      {&generated, 1024, 300, 2, true},   // a poll after the last step
      {&generated, 60, 30, 0, false},
      {&generated, 1500, 40, 0, false},  // steps before draw 1 first
      {&ShippedHistory(), 340, ShippedHistory().draw_count() - 341, 0, false},
  };
  std::mt19937 random(7);
  for (const Case& c : cases) {
    StepParams params;
    params.count = c.count;
    params.width = c.width;
    params.base = c.base;
    params.order = c.order;
    const StepTable steps = StepTable::Build(*c.table, params);
    ASSERT_TRUE(steps.prizes_finite());
    std::vector<PositionMask> selections = {0, kAllPositions, MaskOfPositions({1, 2, 3, 4, 5, 6})};
    for (int size = 1; size <= 43; size += 3) {
      std::vector<int> all;
      for (int p = 1; p <= 43; ++p) all.push_back(p);
      std::shuffle(all.begin(), all.end(), random);
      selections.push_back(MaskOfPositions({all.begin(), all.begin() + size}));
    }
    const int last_target = c.table->draw_count();
    for (PositionMask mask : selections) {
      for (int origin : {0, last_target - 3, last_target}) {
        for (int stop_at : {0, 1, 2, 3}) {
          const Scored general = RunWith(stop_at, [&](StopPoll& stop, WinningStatsTable& table) {
            return ScoreSteps(steps, SamePatternForAll(mask), origin, stop, table);
          });
          const Scored fast = RunWith(stop_at, [&](StopPoll& stop, WinningStatsTable& table) {
            return ScoreSelectionSteps(steps, mask, origin, stop, table);
          });
          const std::string what = Describe(mask, origin) + " stop " + std::to_string(stop_at);
          EXPECT_EQ(fast.shown, general.shown) << what;
          EXPECT_EQ(fast.polls, general.polls) << what;
          EXPECT_EQ(fast.end.last_start, general.end.last_start) << what;
          EXPECT_EQ(fast.end.final_start, general.end.final_start) << what;
          EXPECT_EQ(fast.end.any_step, general.end.any_step) << what;
        }
      }
    }
  }
}

// The vector classification and the portable one agree lane for lane.
TEST(ClassifySteps, VectorAndPortableAgree) {
  StepParams params;
  params.count = 300;
  params.width = 60;
  const StepTable steps = StepTable::Build(GeneratedHistory(400, 3), params);
  const std::size_t n = steps.steps().size();
  std::mt19937_64 random(9);
  for (int i = 0; i < 50; ++i) {
    const PositionMask mask = random() & kAllPositions;
    std::vector<StepLanes> vector(n), portable(n);
    ClassifySteps(steps.main_masks().data(), steps.bonus_masks().data(), n, mask, vector.data());
    ClassifyStepsPortable(steps.main_masks().data(), steps.bonus_masks().data(), n, mask,
                          portable.data());
    EXPECT_EQ(vector, portable) << Describe(mask, 0);
  }
}

// The lane planes classified with AVX2 and portably agree with the per-step classification,
// byte i of every plane being step i, the padding past the last step zero. The planes and the
// results lie wherever std::vector puts them, 32-byte aligned or not: several results each.
TEST(ClassifyPlanes, VectorPortableAndPerStepAgree) {
  for (int count : {1, 33, 301}) {
    StepParams params;
    params.count = count;
    params.width = 60;
    const StepTable steps = StepTable::Build(GeneratedHistory(400, 5), params);
    const std::size_t n = steps.steps().size();
    ASSERT_EQ(n, static_cast<std::size_t>(count));
    std::mt19937_64 random(11);
    for (int i = 0; i < 40; ++i) {
      const PositionMask mask = i == 0 ? kAllPositions : random() & kAllPositions;
      std::vector<StepLanes> per_step(n);
      ClassifyStepsPortable(steps.main_masks().data(), steps.bonus_masks().data(), n, mask,
                            per_step.data());
      LanePlanes vector[3], portable;
      for (LanePlanes& v : vector) ClassifyPlanes(steps.planes(), mask, v);
      ClassifyPlanesPortable(steps.planes(), mask, portable);
      for (const LanePlanes& v : vector) {
        for (auto plane :
             {&LanePlanes::two, &LanePlanes::three, &LanePlanes::four, &LanePlanes::five,
              &LanePlanes::six, &LanePlanes::bonus, &LanePlanes::wins}) {
          EXPECT_EQ(v.*plane, portable.*plane) << Describe(mask, 0);
        }
      }
      ASSERT_EQ(portable.wins.size(), steps.planes().words());
      for (std::size_t step = 0; step < 8 * portable.wins.size(); ++step) {
        auto byte = [&](const std::vector<std::uint64_t>& plane) {
          return static_cast<std::uint8_t>(plane[step / 8] >> (8 * (step % 8)));
        };
        const StepLanes got{byte(portable.two),  byte(portable.three), byte(portable.four),
                            byte(portable.five), byte(portable.six),   byte(portable.bonus),
                            byte(portable.wins)};
        EXPECT_EQ(got, step < n ? per_step[step] : StepLanes{})
            << Describe(mask, 0) << " step " << step;
      }
      EXPECT_EQ(TotalsOfPlanes(steps.planes(), mask),
                SumTotalsPortable(steps.main_masks().data(), steps.bonus_masks().data(), n, mask))
          << Describe(mask, 0);
    }
  }
}

}  // namespace
}  // namespace tallyroll
