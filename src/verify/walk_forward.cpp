/*
 * Replays the newest draws one at a time, oldest first. For each, a truncated history yields the
 * selection and then the tickets; only after that is the actual draw read for grading and prizes.
 * Running sums carry profit, chance expectation and band from step to step, so the order of the
 * draws matters. The totals are computed afresh from the stored steps, which makes them valid for
 * a stopped run too.
 */
#include "verify/walk_forward.h"

#include <algorithm>
#include <cmath>

#include "scoring/step_table.h"
#include "store/draw_table.h"
#include "verify/best_choice.h"
#include "verify/chance.h"
#include "verify/truncated_history.h"

namespace tallyroll {
namespace {

std::array<double, 6> PrizesOf(const DrawTable& table, int draw) {
  std::array<double, 6> prize{};
  // Grades 1..5 take columns 10, 12, 14, 16 and 18. Entry 0 stays zero, so the array can be
  // indexed by grade directly.
  for (int g = 1; g <= 5; ++g) prize[g] = table.Value(draw, 8 + 2 * g);
  return prize;
}

}  // namespace

std::optional<PositionMask> ChooseSelection(const DrawTable& before, const VerifyParams& params,
                                            const std::function<bool()>& stop) {
  // The fixed method uses neither the history nor the stop callback, so it cannot be cut short
  // here.
  if (params.method == VerifyMethod::kFixed) return params.selection;
  return BestSelectionBefore(before, params, stop);
}

VerifyResult RunVerification(const DrawTable& table, const VerifyParams& params,
                             const VerifyProgress& progress, const std::function<bool()>& stop) {
  VerifyResult result;
  result.params = params;
  const int n = table.draw_count();
  const int k = params.test_draws;
  double net = 0.0, chance_net = 0.0, common_mean = 0.0, common_variance = 0.0;
  long long cost = 0;
  result.completed = true;
  // With 100 draws and 52 test draws, t runs from 49 to 100. Checked parameters keep the count
  // below n, so at least one draw precedes the first test.
  for (int t = n - k + 1; t <= n; ++t) {
    VerifyStep step;
    step.draw = t;
    step.date = table.Date(t);
    {
      // Nothing of draw t or later exists while the selection and the tickets are made.
      const DrawTable before = TruncatedHistory(table, t - 1);
      const std::optional<PositionMask> selection = ChooseSelection(before, params, stop);
      if (!selection) {
        result.completed = false;
        // Leaving before push_back drops this unfinished step, while the earlier ones stay in the
        // result.
        break;
      }
      step.selection = *selection;
      // Checked parameters keep t - 1 - width at 1 or more: the width plus 1 may not exceed the
      // draws before the first test draw, and later draws only add room.
      const std::array<SequenceOrder, 8> sequences = ComputeSequenceOrders(
          before, t - 1 - params.width, params.width, params.base, params.order);
      const std::vector<int> positions = PositionsOfMask(step.selection);
      for (int s = 0; s < kTicketsPerDraw; ++s) {
        for (std::size_t i = 0; i < positions.size() && i < 6; ++i) {
          // Sequences are taken from index 1 to 7, so entry 0 is skipped, and positions count from
          // 1 while the array counts from 0.
          step.tickets[s][i] = sequences[s + 1][positions[i] - 1];
        }
        // Grading ignores the order of the numbers; sorting fixes the order in which reports list
        // them.
        std::sort(step.tickets[s].begin(), step.tickets[s].end());
      }
    }
    const DrawNumbers drawn = DrawNumbersOf(table, t);
    const std::array<double, 6> prize = PrizesOf(table, t);
    for (int s = 0; s < kTicketsPerDraw; ++s) {
      step.grades[s] = GradeOf(step.tickets[s], drawn);
      if (step.grades[s] > 0) step.prize += prize[step.grades[s]];
    }
    const TicketChance chance = TicketChanceOf(prize);
    step.chance_prize = kTicketsPerDraw * chance.mean;
    // Seven tickets at 200 yen add 1,400 per draw, which makes 72,800 after 52 draws.
    cost += static_cast<long long>(kTicketsPerDraw) * kTicketCost;
    net += step.prize - kTicketsPerDraw * kTicketCost;
    chance_net += step.chance_prize - kTicketsPerDraw * kTicketCost;
    // The band comes from grades 4 and 5: the higher grades are rare events whose huge prizes
    // would blow a normal band up far past anything chance gives in 19 runs of 20.
    common_mean += kTicketsPerDraw * chance.common_mean;
    common_variance += kTicketsPerDraw * chance.common_variance;
    // Variances are summed over the draws and the root is taken of the sum, so the band widens
    // more slowly than the number of draws. Adding up the spreads of single draws would make it
    // too wide.
    const double spread = kNormal95 * std::sqrt(common_variance);
    step.net = net;
    step.chance_net = chance_net;
    // Winnings cannot be negative, so the lower edge never falls below the loss of the whole cost.
    step.band_low = std::max(common_mean - spread, 0.0) - static_cast<double>(cost);
    step.band_high = common_mean + spread - static_cast<double>(cost);
    result.steps.push_back(step);
    const bool go_on = !progress || progress(static_cast<int>(result.steps.size()), k);
    // The step is already stored, so stopping here keeps it. A stop after the last draw changes
    // nothing and the run still counts as completed.
    if ((!go_on || (stop && stop())) && t < n) {
      result.completed = false;
      break;
    }
  }
  result.totals = TotalsOf(result.steps);
  return result;
}

VerifyTotals TotalsOf(const std::vector<VerifyStep>& steps) {
  VerifyTotals totals;
  totals.draws = static_cast<int>(steps.size());
  totals.tickets = totals.draws * kTicketsPerDraw;
  totals.cost = static_cast<long long>(totals.tickets) * kTicketCost;
  int winning = 0;
  for (const VerifyStep& step : steps) {
    for (int grade : step.grades) {
      if (grade > 0) {
        ++totals.wins[grade];
        ++winning;
      }
    }
    totals.prize += step.prize;
    totals.chance_prize += step.chance_prize;
  }
  for (int g = 1; g <= 5; ++g) totals.chance_wins[g] = totals.tickets * GradeChance(g);
  // The test counts winning tickets of whatever grade, not yen, so one large prize weighs as much
  // as one small one.
  totals.p_value = BinomialAtLeast(totals.tickets, winning, AnyGradeChance());
  return totals;
}

}  // namespace tallyroll
