// BuildWinningStats itself: the origin exclusion, stops and the window it
// leaves, on both scoring paths.
#include <gtest/gtest.h>

#include "analysis_fixture.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "session/pattern_row.h"
#include "store/draw_table.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

const DrawTable& History() {
  static const DrawTable table = GeneratedHistory(100, 21);
  return table;
}

// Steps taken: the intervals of the wins and the misses since the last one.
int StepsOf(const WinningStatsTable& t) {
  int steps = t.current_gap();
  for (const WinLogEntry& e : t.win_log()) steps += e.interval;
  return steps;
}

class BuildWinningStatsTest : public ::testing::TestWithParam<ScoringPath> {
 protected:
  MainWindow w{History(), {12, 40, 0, false}, GetParam()};

  WinningStatsTable Evaluate(const std::string& label, bool exclude) {
    w.flags.ExcludeOriginHit = exclude ? 1 : 0;
    w.analyses.BuildWinningStats(&label);
    w.flags.ExcludeOriginHit = 0;
    return w.analyses.last_table();
  }
};

// The hit row of a draw inside the steps holds its own six main ranks, so it wins 1等 there;
// excluding the origin takes exactly that step's grade-1 units and prizes out.
TEST_P(BuildWinningStatsTest, OriginExclusionTouchesOnlyTheOriginStep) {
  w.views.RunSequenceAnalysisCommand();
  const std::vector<std::string> rows = w.Items(ids::kHitList);
  ASSERT_EQ(rows.size(), 7u * 12u);
  const std::string row = rows[7 * 5 + 2];  // sequence 3 of the sixth target draw
  const int origin = 100 - 12 + 6;
  ASSERT_TRUE(row.ends_with(Format("_%4d_3", origin))) << row;
  w.views.SetPositionSelection(ParsePatternRow(row).positions);
  const WinningStatsTable kept = Evaluate(row, false);
  const WinningStatsTable excluded = Evaluate(row, true);
  int origin_units = 0;
  for (const WinLogEntry& e : kept.win_log()) {
    if (e.draw == origin) origin_units = e.units;
  }
  ASSERT_GE(kept.units(1), 1);
  const int removed = kept.units(1) - excluded.units(1);
  EXPECT_GE(removed, 1);
  EXPECT_LE(removed, origin_units);
  EXPECT_DOUBLE_EQ(kept.amount() - excluded.amount(), removed * History().GradeOnePrize(origin));
  for (int g = 2; g <= 5; ++g) EXPECT_EQ(kept.units(g), excluded.units(g));

  // The same positions under a label naming a draw outside the steps: nothing changes.
  const std::string outside = row.substr(0, row.size() - 7) + "_  40_3";
  const WinningStatsTable unaffected = Evaluate(outside, true);
  EXPECT_EQ(unaffected.units(1), kept.units(1));
  EXPECT_EQ(unaffected.amount(), kept.amount());
  EXPECT_EQ(unaffected.win_log(), kept.win_log());
}

// 計算中止 ends the evaluation after the step in progress; the window start stays one past it.
TEST_P(BuildWinningStatsTest, StopAfterTheFirstStep) {
  w.views.SetPositionSelection(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  w.flags.StopRequested = 1;
  const std::string label = "1,2,40_0";
  w.analyses.BuildWinningStats(&label);
  const WinningStatsTable& t = w.analyses.last_table();
  EXPECT_EQ(StepsOf(t), 1);
  EXPECT_EQ(w.views.session().window().start, 100 - 40 - 12 + 1);
  w.flags.StopRequested = 0;
  w.analyses.BuildWinningStats(&label);
  EXPECT_EQ(StepsOf(w.analyses.last_table()), 12);
  EXPECT_EQ(w.views.session().window().start, 100 - 40 - 1);  // the last step taken
}

TEST_P(BuildWinningStatsTest, NoStepWhenCountIsZero) {
  w.main.Edit(ids::kCountEdit).SetText("0");
  w.views.SetPositionSelection(std::vector<int>{1, 2, 3});
  int total = -5, draws = -5;
  w.analyses.BuildWinningStats(nullptr, &total, &draws);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(draws, 0);
  const std::vector<std::string> rows = w.Items(ids::kResultList);
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows[8], "|      |   0回 / 無し  |");
  EXPECT_EQ(rows[12], "|判  定|  更  新  中   |");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, BuildWinningStatsTest,
                         ::testing::Values(ScoringPath::kFast, ScoringPath::kReplay),
                         [](const auto& info) {
                           return info.param == ScoringPath::kFast ? std::string("Fast")
                                                                   : std::string("Replay");
                         });

}  // namespace
}  // namespace tallyroll
