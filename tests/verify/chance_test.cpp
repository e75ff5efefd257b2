#include "verify/chance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "verify/walk_forward.h"

namespace tallyroll {
namespace {

constexpr double kC = 6096454.0;

// C(43,6) and the winning combinations of each grade, counted the long way.
TEST(Chance, GradeCombinationsAreTheCountsOfTheRules) {
  auto choose = [](int n, int k) {
    double r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
  };
  EXPECT_EQ(choose(43, 6), kC);
  EXPECT_EQ(kGradeCombinations[1], 1);
  EXPECT_EQ(kGradeCombinations[2], choose(6, 5) * 1);              // five mains and the bonus
  EXPECT_EQ(kGradeCombinations[3], choose(6, 5) * choose(36, 1));  // five mains, no bonus
  EXPECT_EQ(kGradeCombinations[4], choose(6, 4) * choose(37, 2));
  EXPECT_EQ(kGradeCombinations[5], choose(6, 3) * choose(37, 3));
  EXPECT_EQ(kAnyGradeCombinations, 1 + 6 + 216 + 9990 + 155400);
}

// One test draw per K with the same prizes, and the winning tickets given per draw.
std::vector<VerifyStep> Steps(int k, int winning_per_draw, std::array<double, 6> prize) {
  std::vector<VerifyStep> steps(static_cast<std::size_t>(k));
  for (VerifyStep& step : steps) {
    for (int s = 0; s < winning_per_draw; ++s) step.grades[s] = 5;
    step.prize = winning_per_draw * prize[5];
    double mean = 0;
    for (int g = 1; g <= 5; ++g) mean += kGradeCombinations[g] / kC * prize[g];
    step.chance_prize = 7 * mean;
    step.prize_known = {false, true, true, true, true, true};
    // Seven tickets that win independently: the binomial's special case.
    const double p = kAnyGradeCombinations / kC;
    for (int w = 0; w <= 7; ++w) {
      step.win_chance[w] =
          std::exp(std::lgamma(8.0) - std::lgamma(w + 1.0) - std::lgamma(8.0 - w)) *
          std::pow(p, w) * std::pow(1 - p, 7 - w);
    }
  }
  return steps;
}

struct ChanceCase {
  int k;
  int winning_per_draw;
  double p_value;  // by hand: 1 - sum over i < K w of C(7K, i) p^i q^(7K - i)
};

TEST(Chance, FiguresForSmallKByHand) {
  const double p = 165613.0 / kC, q = 1 - p;
  const ChanceCase cases[] = {
      {1, 0, 1.0},
      {1, 1, 1 - std::pow(q, 7)},
      {1, 2, 1 - std::pow(q, 7) - 7 * p * std::pow(q, 6)},
      {1, 7, std::pow(p, 7)},
      {2, 1, 1 - std::pow(q, 14) - 14 * p * std::pow(q, 13)},
      {2, 2,
       1 - std::pow(q, 14) - 14 * p * std::pow(q, 13) - 91 * p * p * std::pow(q, 12) -
           364 * std::pow(p, 3) * std::pow(q, 11)},
      {3, 1, 1 - std::pow(q, 21) - 21 * p * std::pow(q, 20) - 210 * p * p * std::pow(q, 19)},
      {3, 2,
       1 - std::pow(q, 21) - 21 * p * std::pow(q, 20) - 210 * p * p * std::pow(q, 19) -
           1330 * std::pow(p, 3) * std::pow(q, 18) - 5985 * std::pow(p, 4) * std::pow(q, 17) -
           20349 * std::pow(p, 5) * std::pow(q, 16)},
  };
  const std::array<double, 6> prize = {0, 200000000, 10000000, 300000, 6800, 1000};
  for (const ChanceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "K " << c.k << ", winning per draw " << c.winning_per_draw);
    const VerifyTotals t = TotalsOf(Steps(c.k, c.winning_per_draw, prize));
    EXPECT_EQ(t.tickets, 7 * c.k);
    EXPECT_EQ(t.cost, 1400LL * c.k);
    EXPECT_EQ(t.wins[5], c.k * c.winning_per_draw);
    EXPECT_DOUBLE_EQ(t.chance_wins[1], 7.0 * c.k / kC);
    EXPECT_DOUBLE_EQ(t.chance_wins[2], 42.0 * c.k / kC);
    EXPECT_DOUBLE_EQ(t.chance_wins[3], 1512.0 * c.k / kC);
    EXPECT_DOUBLE_EQ(t.chance_wins[4], 69930.0 * c.k / kC);
    EXPECT_DOUBLE_EQ(t.chance_wins[5], 1087800.0 * c.k / kC);
    // 7 tickets x (2e8 + 6 x 1e7 + 216 x 3e5 + 9990 x 6800 + 155400 x 1000) / C per draw.
    EXPECT_NEAR(t.chance_prize, c.k * 7 * 548132000.0 / kC, 1e-6);
    EXPECT_NEAR(t.p_value, c.p_value, 1e-12 + 1e-9 * c.p_value);
  }
}

// The pmf terms of a long run, summed the plain way in long double, against the stable sum.
TEST(Chance, BinomialTailIsStableForLongRunsAndTinyTails) {
  const double p = 165613.0 / kC;
  for (int n : {364, 7 * 1000, 7 * 2000}) {
    for (int k : {1, static_cast<int>(n * p) - 3, static_cast<int>(n * p) + 5, n / 10}) {
      long double tail = 0;
      for (int i = k; i <= n; ++i) {
        tail += std::exp(std::lgamma(n + 1.0L) - std::lgamma(i + 1.0L) - std::lgamma(n - i + 1.0L) +
                         i * std::log(static_cast<long double>(p)) +
                         (n - i) * std::log1p(-static_cast<long double>(p)));
      }
      SCOPED_TRACE(testing::Message() << "n " << n << ", k " << k);
      const double got = BinomialAtLeast(n, k, p);
      EXPECT_NEAR(got, static_cast<double>(tail), 1e-10 * static_cast<double>(tail) + 1e-300);
      EXPECT_GE(got, 0.0);
      EXPECT_LE(got, 1.0);
    }
  }
  EXPECT_EQ(BinomialAtLeast(364, 0, p), 1.0);
  EXPECT_EQ(BinomialAtLeast(364, 365, p), 0.0);
  EXPECT_EQ(BinomialAtLeast(14000, 14000, p), 0.0);  // p^14000 underflows to 0, not NaN
}

}  // namespace
}  // namespace tallyroll
