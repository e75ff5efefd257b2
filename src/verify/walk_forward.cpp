/*
 * Replays the newest draws oldest first, choosing a selection and tickets for each from a history
 * cut off just before it, grading them against the draw and setting them beside pure chance.
 * RunVerification drives the loop, and each finished step feeds its prize distribution into one
 * ChancePaths object, so the band is cumulative like the net figures. TotalsOf then sums the
 * steps, and the prize p-value is filled in last because it needs the paths of the whole run.
 */
#include "verify/walk_forward.h"

#include <algorithm>
#include <map>

#include "scoring/lottery_grade.h"
#include "scoring/step_table.h"
#include "store/draw_table.h"
#include "verify/best_choice.h"
#include "verify/chance.h"
#include "verify/chance_paths.h"
#include "verify/draw_outcomes.h"
#include "verify/truncated_history.h"

namespace tallyroll {
namespace {

// The tickets of test draw t, read off the window of the history before it.
void MakeTickets(const DrawTable& before, const VerifyParams& params, VerifyStep& step) {
  const std::array<SequenceOrder, 8> sequences = ComputeSequenceOrders(
      before, before.draw_count() - params.width, params.width, params.base, params.order);
  const std::vector<int> positions = PositionsOfMask(step.selection);
  for (int s = 0; s < kTicketsPerDraw; ++s) {
    // Ticket s reads sequence s + 1, and positions also count from 1: with positions 3 and 10
    // selected, ticket 0 starts with entries 2 and 9 of sequence 1. The bound of 6 keeps a larger
    // selection from running past the ticket.
    for (std::size_t i = 0; i < positions.size() && i < 6; ++i) {
      step.tickets[s][i] = sequences[s + 1][positions[i] - 1];
    }
    std::sort(step.tickets[s].begin(), step.tickets[s].end());
  }
}

// What chance gives the step's tickets at draw t: the chance of each number of winning
// tickets, the expected prize and the prize distribution, known prizes only.
std::vector<PrizeOutcome> ChanceOfStep(const std::array<double, 6>& prize, VerifyStep& step) {
  const std::vector<GradeTally> tallies = DrawOutcomesOf(step.tickets);
  // Keyed by the amount paid, so different grade mixes worth the same merge; when no prize is
  // known, all outcomes fall on 0.
  std::map<double, std::int64_t> by_prize;
  for (const GradeTally& tally : tallies) {
    // Adds onto win_chance, so the step must arrive with it zeroed, as a new VerifyStep has it.
    step.win_chance[tally.winning()] +=
        static_cast<double>(tally.outcomes) / static_cast<double>(kDrawOutcomes);
    double paid = 0.0;
    for (int g = 1; g <= 5; ++g) paid += tally.tickets[g] * prize[g];
    by_prize[paid] += tally.outcomes;
  }
  std::vector<PrizeOutcome> outcomes;
  for (const auto& [paid, count] : by_prize) outcomes.push_back({paid, count});
  // Likeliest prize first; ties keep the map's ascending prize order, so the same tickets and
  // prizes give the same list.
  std::stable_sort(
      outcomes.begin(), outcomes.end(),
      [](const PrizeOutcome& a, const PrizeOutcome& b) { return a.outcomes > b.outcomes; });
  step.chance_prize = 0.0;
  // Expectations add up even though the tickets face the same draw, so one ticket's figure is
  // simply multiplied.
  for (int g = 1; g <= 5; ++g) step.chance_prize += kTicketsPerDraw * GradeChance(g) * prize[g];
  return outcomes;
}

}  // namespace

std::optional<PositionMask> ChooseSelection(const DrawTable& before, const VerifyParams& params,
                                            const std::function<bool()>& stop) {
  // A fixed selection needs no search, so this path ignores `stop` and always yields a value.
  if (params.method == VerifyMethod::kFixed) return params.selection;
  return BestSelectionBefore(before, params, stop);
}

VerifyResult RunVerification(const DrawTable& table, const VerifyParams& params,
                             const VerifyProgress& progress, const std::function<bool()>& stop) {
  VerifyResult result;
  result.params = params;
  const int n = table.draw_count();
  result.history_draws = n;
  const int k = params.test_draws;
  ChancePaths paths(params.chance_paths, params.seed);
  double net = 0.0, chance_net = 0.0;
  long long cost = 0;
  result.completed = true;
  // With n = 100 and k = 10 the test draws are 91..100, and the first choice sees draws 1..90.
  for (int t = n - k + 1; t <= n; ++t) {
    VerifyStep step;
    step.draw = t;
    step.date = table.Date(t);
    {
      // Nothing of draw t or later exists while the selection and the tickets are made.
      const DrawTable before = TruncatedHistory(table, t - 1);
      const std::optional<PositionMask> selection = ChooseSelection(before, params, stop);
      // Leaves the draw loop before the step reaches the paths, the cost or the results, so all of
      // them cover the same draws.
      if (!selection) {
        result.completed = false;
        break;
      }
      step.selection = *selection;
      MakeTickets(before, params, step);
    }
    const DrawNumbers drawn = DrawNumbersOf(table, t);
    std::array<double, 6> prize{};
    for (int g = 1; g <= 5; ++g) {
      const std::optional<double> known = KnownPrize(table, t, g);
      step.prize_known[g] = known.has_value();
      // An unknown prize counts as 0 both for the tickets and for chance, which keeps the two
      // comparable.
      prize[g] = known.value_or(0.0);
    }
    for (int s = 0; s < kTicketsPerDraw; ++s) {
      step.grades[s] = GradeOf(step.tickets[s], drawn);
      if (step.grades[s] > 0) step.prize += prize[step.grades[s]];
    }
    // Must run before Band() and the chance_net sum: it adds draw t to the paths and fills
    // step.chance_prize.
    paths.AddDraw(ChanceOfStep(prize, step));
    cost += static_cast<long long>(kTicketsPerDraw) * kTicketCost;
    net += step.prize - kTicketsPerDraw * kTicketCost;
    chance_net += step.chance_prize - kTicketsPerDraw * kTicketCost;
    const PointwiseBand band = paths.Band();
    step.net = net;
    step.chance_net = chance_net;
    // The paths hold prizes only; every path pays the same cost, so subtracting it turns the band
    // into net figures.
    step.band_low = band.low - static_cast<double>(cost);
    step.band_high = band.high - static_cast<double>(cost);
    step.band_below = band.below;
    step.band_above = band.above;
    result.steps.push_back(step);
    const bool go_on = !progress || progress(static_cast<int>(result.steps.size()), k);
    // A stop after the last draw changes nothing, since every draw is done and the run counts as
    // completed.
    if ((!go_on || (stop && stop())) && t < n) {
      result.completed = false;
      break;
    }
  }
  result.totals = TotalsOf(result.steps);
  if (!result.steps.empty()) {
    result.totals.paths = paths.paths();
    result.totals.prize_hits = paths.PathsAtLeast(result.totals.prize);
    const SimulatedChance chance = SimulatedChanceOf(result.totals.prize_hits, paths.paths());
    result.totals.prize_p_value = chance.value;
    result.totals.prize_p_margin = chance.margin;
  }
  return result;
}

double WinningTicketsAtLeast(const std::vector<VerifyStep>& steps, int k) {
  if (k <= 0) return 1.0;
  std::vector<double> total = {1.0};  // chance of each number of winning tickets so far
  for (const VerifyStep& step : steps) {
    // Two steps with chances 0.6 for no win and 0.4 for one give 0.36, 0.48 and 0.16, so k = 1
    // returns 0.64.
    std::vector<double> next(total.size() + kTicketsPerDraw, 0.0);
    for (std::size_t i = 0; i < total.size(); ++i) {
      if (total[i] == 0.0) continue;
      for (int w = 0; w <= kTicketsPerDraw; ++w) next[i + w] += total[i] * step.win_chance[w];
    }
    total = std::move(next);
  }
  // The tail is summed on its own, never as 1 minus the rest, so a tiny chance keeps its digits.
  double tail = 0.0;
  // A k above the possible number of wins skips the loop and gives 0; the clamp absorbs rounding
  // just above 1.
  for (std::size_t i = static_cast<std::size_t>(k); i < total.size(); ++i) tail += total[i];
  return std::clamp(tail, 0.0, 1.0);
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
        if (!step.prize_known[grade]) ++totals.unknown_wins[grade];
        ++winning;
      }
    }
    for (int g = 1; g <= 5; ++g) totals.unknown_draws[g] += step.prize_known[g] ? 0 : 1;
    totals.prize += step.prize;
    totals.chance_prize += step.chance_prize;
  }
  for (int g = 1; g <= 5; ++g) totals.chance_wins[g] = totals.tickets * GradeChance(g);
  totals.p_value = WinningTicketsAtLeast(steps, winning);
  return totals;
}

}  // namespace tallyroll
