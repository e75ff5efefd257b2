#include "verify/walk_forward.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "scoring/step_table.h"
#include "support/history_fixtures.h"
#include "verify/best_choice.h"
#include "verify/truncated_history.h"

namespace tallyroll {
namespace {

VerifyParams Params(VerifyMethod method, std::vector<int> positions, int k, int count, int width,
                    int base, bool order) {
  VerifyParams p;
  p.method = method;
  p.selection = MaskOfPositions(positions);
  p.test_draws = k;
  p.count = count;
  p.width = width;
  p.base = base;
  p.order = order;
  p.chance_paths = 1000;  // the paths of luck play no part in what these tests look at
  return p;
}

struct CalcCase {
  const char* name;
  std::vector<int> positions;
  int k, width, base;
  bool order;
};

// 計算 scores the step whose window ends just before each test draw; its per-step units summed
// over the K newest targets are the wins the verification must find with real tickets.
TEST(WalkForwardFixed, WinsAreThoseOfTheStepsOfCalc) {
  const DrawTable& history = ShippedHistory();
  const CalcCase cases[] = {
      {"newest-window", {1, 2, 3, 4, 5, 6}, 52, 100, 0, false},
      {"spread-positions", {3, 9, 17, 25, 33, 41}, 200, 40, 3, false},
      {"order-changed", {1, 5, 10, 20, 30, 43}, 150, 300, 7, true},
      {"narrow-window", {38, 39, 40, 41, 42, 43}, 400, 12, 11, true},
  };
  for (const CalcCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixed method searches nothing, and its count of 0 passes the check below.
    const VerifyParams params =
        Params(VerifyMethod::kFixed, c.positions, c.k, 0, c.width, c.base, c.order);
    ASSERT_EQ(CheckVerifyParams(history, params), "");
    const VerifyResult result = RunVerification(history, params);
    ASSERT_TRUE(result.completed);
    ASSERT_EQ(result.steps.size(), static_cast<std::size_t>(c.k));

    StepParams step_params;
    // One step per test draw: the step table then covers the same k newest targets as the
    // verification, and index i means the same draw in both. The target check in the loop confirms
    // it.
    step_params.count = c.k;
    step_params.width = c.width;
    step_params.base = c.base;
    step_params.order = c.order;
    const StepTable steps = StepTable::Build(history, step_params);
    ASSERT_EQ(steps.steps().size(), static_cast<std::size_t>(c.k));
    // Indexed by grade, so index 0 stays unused.
    std::array<int, 6> units{};
    double amount = 0;
    for (std::size_t i = 0; i < steps.steps().size(); ++i) {
      const StepEntry& step = steps.steps()[i];
      EXPECT_EQ(step.target, result.steps[i].draw);
      const StepScore score = ScoreStep(step, SamePatternForAll(params.selection), nullptr);
      for (int g = 1; g <= 5; ++g) units[g] += score.units[g];
      amount += score.amount;
    }
    int any = 0;
    for (int g = 1; g <= 5; ++g) {
      EXPECT_EQ(result.totals.wins[g], units[g]) << "grade " << g;
      any += units[g];
    }
    // Without a single win the comparisons above would hold as 0 = 0 and prove nothing.
    EXPECT_GT(any, 0);  // the cases are chosen so that something is won
    EXPECT_DOUBLE_EQ(result.totals.prize, amount);
    EXPECT_EQ(result.totals.tickets, 7 * c.k);
    EXPECT_EQ(result.totals.cost, 1400LL * c.k);
    // The net of the last step is the running sum over the whole run: all prizes less 1400 per
    // draw.
    EXPECT_DOUBLE_EQ(result.steps.back().net, amount - 1400.0 * c.k);
  }
}

// A copy of `table` whose draws from `from` on are drawn anew (numbers and prizes).
DrawTable WithNewDrawsFrom(const DrawTable& table, int from, unsigned seed) {
  // A complete new history is generated first, then draws 1 to from - 1 are copied back over it
  // from the table. What remains new is draw `from` and those after it.
  std::vector<DrawRecord> draws = GeneratedDraws(table.draw_count(), seed);
  for (int r = 1; r < from; ++r) {
    DrawRecord& d = draws[r - 1];
    d.date = table.Date(r);
    // In a table row the six mains are columns 3 to 8 and the bonus is 9; prize and units then
    // alternate from column 10, so grade 1 is 10 and 11 and grade 5 is 18 and 19.
    for (int c = 0; c < 6; ++c) d.main[c] = table.Number(r, 3 + c);
    d.bonus = table.Number(r, 9);
    for (int g = 0; g < 5; ++g) {
      d.prize[g] = table.Value(r, 10 + 2 * g);
      d.units[g] = table.Value(r, 11 + 2 * g);
    }
  }
  return TableOf(draws);
}

// Whatever happens at draw t and later, the selection and the tickets for t stay the same.
void ExpectNoLookAhead(const VerifyParams& params) {
  const DrawTable base = GeneratedHistory(260, 11);
  const VerifyResult original = RunVerification(base, params);
  ASSERT_EQ(original.steps.size(), static_cast<std::size_t>(params.test_draws));
  // The first, a middle and the last test draw. With 260 draws and 30 test draws these are 231,
  // 246 and 260.
  for (int i : {0, params.test_draws / 2, params.test_draws - 1}) {
    const int t = original.steps[i].draw;
    const DrawTable changed = WithNewDrawsFrom(base, t, 97 + t);
    // Makes sure the change took effect: if draw t kept its first two numbers, equal tickets would
    // say little.
    ASSERT_NE(changed.Number(t, 3) * 100 + changed.Number(t, 4),
              base.Number(t, 3) * 100 + base.Number(t, 4));
    const VerifyResult other = RunVerification(changed, params);
    // Step i is included, because the tickets for draw t must not depend on the result of t
    // itself. Later steps may rightly differ, and prizes are not compared because draw t now has
    // another result.
    for (int j = 0; j <= i; ++j) {
      SCOPED_TRACE(testing::Message()
                   << "test draw " << original.steps[j].draw << ", changed from " << t);
      EXPECT_EQ(other.steps[j].selection, original.steps[j].selection);
      EXPECT_EQ(other.steps[j].tickets, original.steps[j].tickets);
    }
  }
}

TEST(WalkForward, NothingAtOrAfterTheTestDrawChangesItsTickets) {
  ExpectNoLookAhead(Params(VerifyMethod::kFixed, {2, 4, 8, 16, 32, 43}, 30, 0, 25, 2, false));
  ExpectNoLookAhead(Params(VerifyMethod::kFixed, {1, 2, 3, 41, 42, 43}, 30, 0, 60, 0, true));
}

TEST(WalkForwardBest, NothingAtOrAfterTheTestDrawChangesTheChosenSelection) {
  // The best method also has a search that reads past draws, so a count is given here; the two
  // calls differ in positions, count, width, base and order.
  ExpectNoLookAhead(Params(VerifyMethod::kBest, {1, 2, 3, 4, 5, 6}, 12, 40, 30, 0, false));
  ExpectNoLookAhead(Params(VerifyMethod::kBest, {5, 10, 15, 20, 25, 30}, 12, 80, 20, 3, true));
}

TEST(TruncatedHistory, HoldsTheDrawsBeforeAndNothingElse) {
  const DrawTable& history = ShippedHistory();
  const DrawTable before = TruncatedHistory(history, 1500);
  ASSERT_EQ(before.draw_count(), 1500);
  EXPECT_EQ(before.Cell(1500, 3), history.Cell(1500, 3));
  EXPECT_EQ(before.Date(1500).days(), history.Date(1500).days());
  EXPECT_EQ(before.Number(1501, 3), 0);  // the coming draw's empty row
  EXPECT_EQ(before.latest_draw_date().days(), history.Date(1500).days());
  // Nothing of draw 1501 shows through the cells the two share.
  for (int column = 1; column <= history.column_count(); ++column) {
    EXPECT_EQ(before.Cell(1501, column).type(), kVtEmpty) << column;
    EXPECT_EQ(before.Value(1501, column), 0.0) << column;
  }
  EXPECT_EQ(&before.Cell(1, 3), &history.Cell(1, 3));  // a view, not a copy
  // A later draw count than the history's holds the whole history, no more.
  EXPECT_EQ(TruncatedHistory(history, history.draw_count() + 5).draw_count(), history.draw_count());
}

TEST(WalkForward, AStopKeepsTheDrawsDone) {
  const DrawTable& history = ShippedHistory();
  const VerifyParams params =
      Params(VerifyMethod::kFixed, {1, 2, 3, 4, 5, 6}, 52, 0, 100, 0, false);
  std::vector<int> reported;
  // The callback runs after each finished draw, and returning false ends the run. It does so at
  // 20, and that draw is still kept.
  const VerifyResult stopped = RunVerification(history, params, [&](int done, int total) {
    reported.push_back(done);
    EXPECT_EQ(total, 52);
    return done < 20;
  });
  EXPECT_FALSE(stopped.completed);
  ASSERT_EQ(stopped.steps.size(), 20u);
  // Twenty calls for twenty draws: none follows the one that asked to stop.
  EXPECT_EQ(reported.size(), 20u);
  const VerifyResult full = RunVerification(history, params);
  // Index 19 is the twentieth draw of the full run; an equal net shows that stopping left the
  // finished draws as they were.
  EXPECT_EQ(stopped.steps.back().net, full.steps[19].net);
  EXPECT_EQ(stopped.totals.draws, 20);
  EXPECT_EQ(stopped.totals.tickets, 140);
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// The best method from positions 1-6 over the last five draws of a generated history.
VerifyParams BestOfSixOverFiveDraws() {
  // base and order keep their defaults here and in the step table of the test below, which repeats
  // 60 and 40 and must be changed together with these.
  VerifyParams params;
  params.method = VerifyMethod::kBest;
  params.selection = MaskOfPositions({1, 2, 3, 4, 5, 6});
  params.test_draws = 5;
  params.count = 60;
  params.width = 40;
  return params;
}

// The search only adopts exchanges that win more: on the steps of the history before each
// test draw, S_t wins at least what the 選択 positions win, and somewhere more.
TEST(WalkForwardBest, ChosenSelectionsWinMoreOnTheHistoryBefore) {
  const DrawTable history = GeneratedHistory(400, 21);
  const VerifyParams params = BestOfSixOverFiveDraws();
  const VerifyResult result = RunVerification(history, params);
  ASSERT_TRUE(result.completed);
  ASSERT_EQ(result.steps.size(), 5u);
  bool improved = false;
  for (const VerifyStep& step : result.steps) {
    // An exchange swaps positions, so the selection must still hold six.
    EXPECT_EQ(std::popcount(step.selection), 6);
    StepParams step_params;
    step_params.count = 60;
    step_params.width = 40;
    // The table ends at the draw before the test draw, so it holds the steps the search could use
    // and not the result being predicted.
    const StepTable steps = StepTable::Build(TruncatedHistory(history, step.draw - 1), step_params);
    // Counts winning units over all five grades without weighing them by prize.
    auto units = [&](PositionMask mask) {
      int total = 0;
      for (const StepEntry& entry : steps.steps()) {
        const StepScore score = ScoreStep(entry, SamePatternForAll(mask), nullptr);
        for (int g = 1; g <= 5; ++g) total += score.units[g];
      }
      return total;
    };
    // Equality is allowed, since a search may find no better exchange for one draw; the check
    // after the loop requires a gain in at least one of the five.
    EXPECT_GE(units(step.selection), units(params.selection)) << step.draw;
    improved = improved || units(step.selection) > units(params.selection);
  }
  EXPECT_TRUE(improved);
}

TEST(WalkForwardBest, AStopInsideTheSearchLeavesThatDrawOut) {
  const DrawTable history = GeneratedHistory(400, 21);
  const VerifyParams params = BestOfSixOverFiveDraws();
  // polls counts the calls of the stop function, and -1 means that the second draw is not finished
  // yet.
  int polls = 0;
  int done_when_stopped = -1;
  const VerifyResult result = RunVerification(
      history, params,
      [&](int done, int) {
        // Notes the poll count when two draws are done. The stop function then answers true at the
        // fourth poll after that, which falls inside the search for the third draw. It increments
        // polls before testing the mark, so polls made earlier are counted too.
        if (done == 2) done_when_stopped = polls;
        return true;
      },
      [&] { return ++polls > done_when_stopped + 3 && done_when_stopped >= 0; });
  EXPECT_FALSE(result.completed);
  // The third draw was begun but has no step, and the totals cover only the two finished ones.
  EXPECT_EQ(result.steps.size(), 2u);
  EXPECT_EQ(result.totals.draws, 2);
}

}  // namespace
}  // namespace tallyroll
