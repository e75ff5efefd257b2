// What chance gives the tickets played, against computations of the tests' own: every one of
// the C(43, 6) main-number sets enumerated, the bonus tried where it matters, the draws
// convolved by hand; and the band and the prize's p-value against a simulation that draws the
// numbers themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "scoring/lottery_grade.h"
#include "support/history_fixtures.h"
#include "verify/chance.h"
#include "verify/draw_outcomes.h"
#include "verify/walk_forward.h"

namespace tallyroll {
namespace {

using Tally = std::array<int, 6>;  // winning tickets by grade 1..5

std::uint64_t MaskOf(const TicketNumbers& numbers) {
  std::uint64_t mask = 0;
  for (int n : numbers) mask |= std::uint64_t{1} << n;
  return mask;
}

int GradeByHits(int hits, bool bonus) {
  return hits == 6 ? 1 : hits == 5 ? (bonus ? 2 : 3) : hits == 4 ? 4 : hits == 3 ? 5 : 0;
}

// Every outcome of a draw, the slow way: all main-number sets, and all 37 bonus numbers of each
// set where a ticket holds five of the six.
std::map<Tally, std::int64_t> BruteForce(const std::vector<TicketNumbers>& tickets) {
  std::vector<std::uint64_t> masks;
  for (const TicketNumbers& t : tickets) masks.push_back(MaskOf(t));
  // Counted by a key of three bits a grade, turned into tallies at the end.
  std::vector<std::int64_t> by_key(1 << 15, 0);
  int a[6];
  for (a[0] = 1; a[0] <= 38; ++a[0])
    for (a[1] = a[0] + 1; a[1] <= 39; ++a[1])
      for (a[2] = a[1] + 1; a[2] <= 40; ++a[2])
        for (a[3] = a[2] + 1; a[3] <= 41; ++a[3])
          for (a[4] = a[3] + 1; a[4] <= 42; ++a[4])
            for (a[5] = a[4] + 1; a[5] <= 43; ++a[5]) {
              std::uint64_t drawn = 0;
              for (int n : a) drawn |= std::uint64_t{1} << n;
              bool five = false;
              for (std::uint64_t m : masks) five = five || std::popcount(m & drawn) == 5;
              for (int bonus = 1; bonus <= 43; ++bonus) {
                if (drawn >> bonus & 1) continue;
                int key = 0;
                for (std::uint64_t m : masks) {
                  const int grade = GradeByHits(std::popcount(m & drawn), m >> bonus & 1);
                  if (grade > 0) key += 1 << (3 * (grade - 1));
                }
                // Without a five the bonus changes nothing: count all 37 at once.
                if (!five) {
                  by_key[key] += 37;
                  break;
                }
                ++by_key[key];
              }
            }
  std::map<Tally, std::int64_t> tallies;
  for (int key = 0; key < (1 << 15); ++key) {
    if (by_key[key] == 0) continue;
    Tally tally{};
    for (int g = 1; g <= 5; ++g) tally[g] = key >> (3 * (g - 1)) & 7;
    tallies[tally] = by_key[key];
  }
  return tallies;
}

std::map<Tally, std::int64_t> Production(const std::vector<TicketNumbers>& tickets) {
  std::map<Tally, std::int64_t> tallies;
  std::int64_t total = 0;
  for (const GradeTally& t : DrawOutcomesOf(tickets)) {
    EXPECT_EQ(tallies.count(t.tickets), 0u) << "a tally listed twice";
    tallies[t.tickets] = t.outcomes;
    total += t.outcomes;
  }
  EXPECT_EQ(total, kDrawOutcomes);
  return tallies;
}

TEST(DrawOutcomes, EqualEveryOutcomeCountedOneByOne) {
  const TicketNumbers a = {1, 2, 3, 4, 5, 6}, b = {1, 2, 3, 4, 5, 7}, c = {4, 5, 6, 7, 8, 9},
                      d = {10, 11, 12, 13, 14, 15}, e = {38, 39, 40, 41, 42, 43};
  const struct {
    const char* name;
    std::vector<TicketNumbers> tickets;
  } cases[] = {
      {"one ticket", {a}},
      {"seven times the same ticket", {a, a, a, a, a, a, a}},
      {"repeats and five shared numbers", {a, a, a, b, b, c, d}},
      {"seven distinct, overlapping and apart",
       {a, b, c, d, e, {1, 8, 15, 22, 29, 36}, {2, 9, 16, 23, 30, 43}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Production(c.tickets), BruteForce(c.tickets));
  }
}

TEST(DrawOutcomes, OneTicketWinsEachGradeWithTheOddsOfTheRules) {
  std::array<std::int64_t, 6> by_grade{};
  for (const GradeTally& t : DrawOutcomesOf(std::vector<TicketNumbers>{{3, 8, 15, 22, 31, 40}})) {
    for (int g = 1; g <= 5; ++g) by_grade[g] += t.tickets[g] * t.outcomes;
  }
  for (int g = 1; g <= 5; ++g) EXPECT_EQ(by_grade[g], kGradeCombinations[g] * 37LL) << g;
}

// One distinct ticket a draw wins independently from draw to draw: the convolution is the
// binomial, the special case of independent tickets.
TEST(WinningTickets, IndependentTicketsGiveTheBinomial) {
  std::vector<VerifyStep> steps(300);
  const double p = AnyGradeChance();
  for (VerifyStep& step : steps) {
    // Seven tickets winning independently of each other.
    for (int w = 0; w <= 7; ++w) {
      step.win_chance[w] =
          std::exp(std::lgamma(8.0) - std::lgamma(w + 1.0) - std::lgamma(8.0 - w)) *
          std::pow(p, w) * std::pow(1 - p, 7 - w);
    }
  }
  for (int k : {0, 1, 40, 57, 80, 120}) {
    const double binomial = BinomialAtLeast(2100, k, p);
    EXPECT_NEAR(WinningTicketsAtLeast(steps, k), binomial, 1e-9 * binomial + 1e-300) << k;
  }
}

// Tickets of the shipped history that repeat within a draw (a narrow window makes the
// sequences agree): the p-value is that of the draws enumerated one by one and convolved.
TEST(WinningTickets, PValueOfRepeatedTicketsIsTheExactOne) {
  const DrawTable& history = ShippedHistory();
  VerifyParams params;
  params.selection = MaskOfPositions({1, 2, 3, 4, 5, 6});
  params.test_draws = 4;
  params.width = 12;
  params.chance_paths = 10;
  const VerifyResult result = RunVerification(history, params);
  ASSERT_EQ(result.steps.size(), 4u);
  int repeated = 0;
  std::vector<double> total = {1.0};
  int winning = 0;
  for (const VerifyStep& step : result.steps) {
    repeated += std::set<TicketNumbers>(step.tickets.begin(), step.tickets.end()).size() < 7;
    std::array<double, 8> chance{};
    for (const auto& [tally, count] : BruteForce({step.tickets.begin(), step.tickets.end()})) {
      chance[tally[1] + tally[2] + tally[3] + tally[4] + tally[5]] +=
          static_cast<double>(count) / (6096454.0 * 37);
    }
    std::vector<double> next(total.size() + 7, 0.0);
    for (std::size_t i = 0; i < total.size(); ++i) {
      for (int w = 0; w <= 7; ++w) next[i + w] += total[i] * chance[w];
    }
    total = next;
    for (int grade : step.grades) winning += grade > 0;
  }
  ASSERT_GT(repeated, 0) << "the case must hold repeated tickets";
  double tail = 0;
  for (std::size_t i = static_cast<std::size_t>(winning); i < total.size(); ++i) tail += total[i];
  EXPECT_NEAR(result.totals.p_value, tail, 1e-12 + 1e-9 * tail);
  // Repeated tickets win together: the binomial of independent tickets is far off.
  EXPECT_GT(std::fabs(result.totals.p_value - BinomialAtLeast(28, winning, AnyGradeChance())),
            0.01 * tail);
}

// A simulation of the tests' own: the numbers drawn at random for each test draw, the tickets
// graded and paid with the stored prizes of the grades that had winners.
TEST(ChanceBand, CoverageAndPrizePValueMatchASimulationOfTheDraws) {
  const DrawTable& history = ShippedHistory();
  VerifyParams params;
  params.selection = MaskOfPositions({3, 9, 17, 25, 33, 41});
  params.test_draws = 20;
  params.width = 40;
  const VerifyResult result = RunVerification(history, params);
  ASSERT_EQ(result.steps.size(), 20u);

  constexpr int kPaths = 100000;
  std::mt19937_64 random(987654321);
  std::vector<double> totals(kPaths, 0.0);
  std::vector<int> below(result.steps.size()), above(result.steps.size());
  for (std::size_t s = 0; s < result.steps.size(); ++s) {
    const VerifyStep& step = result.steps[s];
    std::array<double, 6> prize{};
    for (int g = 1; g <= 5; ++g) {
      const double stored = history.Value(step.draw, 8 + 2 * g);
      prize[g] = stored > 0 ? stored : 0.0;
    }
    std::vector<std::uint64_t> masks;
    for (const TicketNumbers& t : step.tickets) masks.push_back(MaskOf(t));
    const double cost = 1400.0 * static_cast<double>(s + 1);
    for (double& total : totals) {
      std::array<int, 43> pool;
      for (int i = 0; i < 43; ++i) pool[i] = i + 1;
      for (int i = 0; i < 7; ++i) {
        std::uniform_int_distribution<int> pick(i, 42);
        std::swap(pool[i], pool[pick(random)]);
      }
      std::uint64_t drawn = 0;
      for (int i = 0; i < 6; ++i) drawn |= std::uint64_t{1} << pool[i];
      for (std::uint64_t m : masks) {
        total += prize[GradeByHits(std::popcount(m & drawn), m >> pool[6] & 1)];
      }
      below[s] += total - cost < step.band_low;
      above[s] += total - cost > step.band_high;
    }
  }
  for (std::size_t s = 0; s < result.steps.size(); ++s) {
    SCOPED_TRACE(testing::Message() << "draw " << result.steps[s].draw);
    const double low = static_cast<double>(below[s]) / kPaths;
    const double high = static_cast<double>(above[s]) / kPaths;
    EXPECT_NEAR(low, result.steps[s].band_below, 0.005);
    EXPECT_NEAR(high, result.steps[s].band_above, 0.005);
    EXPECT_LE(low, 0.055);
    EXPECT_LE(high, 0.055);
  }
  // Late in the run the band is no longer all lumps: it comes close to 5% on either side.
  EXPECT_GT(result.steps.back().band_below + result.steps.back().band_above, 0.06);

  const int hits = static_cast<int>(std::count_if(
      totals.begin(), totals.end(), [&](double t) { return t >= result.totals.prize; }));
  const double p = static_cast<double>(hits) / kPaths;
  const double sigma = std::sqrt(std::max(p * (1 - p), 1e-6) * (1.0 / kPaths + 1.0 / kPaths));
  EXPECT_NEAR(result.totals.prize_p_value, p, 4 * sigma + 1e-4);
  EXPECT_GT(result.totals.prize_p_margin, 0.0);
  EXPECT_LT(result.totals.prize_p_margin, 0.01);
  EXPECT_EQ(result.totals.paths, kDefaultChancePaths);
}

// The same parameters give the same figures; the seed alone changes the simulated ones.
TEST(ChanceBand, SameParametersSameFigures) {
  const DrawTable history = GeneratedHistory(300, 11);
  VerifyParams params;
  params.selection = MaskOfPositions({1, 2, 3, 4, 5, 6});
  params.test_draws = 30;
  params.width = 50;
  params.chance_paths = 5000;
  const VerifyResult first = RunVerification(history, params);
  const VerifyResult again = RunVerification(history, params);
  EXPECT_EQ(first.totals.prize_p_value, again.totals.prize_p_value);
  EXPECT_EQ(first.steps.back().band_high, again.steps.back().band_high);
  params.seed = 2;
  const VerifyResult other = RunVerification(history, params);
  EXPECT_EQ(other.totals.p_value, first.totals.p_value);  // exact, no paths in it
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// The last draw made to equal the first ticket of its test draw, once with a 1等 prize and
// once without a 1等 winner: without one the win is counted and shown, but its prize is left
// out of the prize and of chance alike; check's grading says the same of the same ticket.
TEST(UnknownPrize, AFirstGradeWithoutWinnersIsLeftOutOfBothSides) {
  std::vector<DrawRecord> draws = GeneratedDraws(120, 4);
  VerifyParams params;
  params.selection = MaskOfPositions({1, 2, 3, 4, 5, 6});
  params.test_draws = 1;
  params.width = 60;
  params.chance_paths = 2000;
  const TicketNumbers ticket = RunVerification(TableOf(draws), params).steps[0].tickets[0];
  DrawRecord& last = draws.back();
  last.main = ticket;
  for (int n = 1; n <= 43; ++n) {
    if (std::find(ticket.begin(), ticket.end(), n) == ticket.end()) {
      last.bonus = n;
      break;
    }
  }
  last.prize = {300000000, 10000000, 300000, 6100, 1000};
  last.units = {1, 5, 150, 8000, 130000};
  const VerifyResult paid = RunVerification(TableOf(draws), params);
  last.prize[0] = 0;
  last.units[0] = 0;
  const DrawTable unpaid_table = TableOf(draws);
  const VerifyResult unpaid = RunVerification(unpaid_table, params);

  const int copies = static_cast<int>(
      std::count(paid.steps[0].tickets.begin(), paid.steps[0].tickets.end(), ticket));
  EXPECT_EQ(paid.totals.wins[1], copies);
  EXPECT_EQ(unpaid.totals.wins[1], copies);
  EXPECT_EQ(paid.totals.unknown_wins[1], 0);
  EXPECT_EQ(unpaid.totals.unknown_wins[1], copies);
  EXPECT_EQ(unpaid.totals.unknown_draws[1], 1);
  EXPECT_FALSE(unpaid.steps[0].prize_known[1]);
  EXPECT_DOUBLE_EQ(paid.totals.prize - unpaid.totals.prize, copies * 300000000.0);
  EXPECT_NEAR(paid.totals.chance_prize - unpaid.totals.chance_prize, 7 * 300000000.0 / 6096454.0,
              1e-6);
  // The same wins, so the same exact chance of that many winning tickets.
  EXPECT_EQ(paid.totals.p_value, unpaid.totals.p_value);

  // The grading that check uses says the same of the same ticket.
  const TicketOutcome outcome = GradeTicket(ticket, unpaid_table, unpaid_table.draw_count());
  EXPECT_EQ(outcome.grade, 1);
  EXPECT_FALSE(outcome.prize_known);
  EXPECT_EQ(outcome.prize, 0.0);
}

}  // namespace
}  // namespace tallyroll
