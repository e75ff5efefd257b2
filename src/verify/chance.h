// What random tickets win: the exact odds of the five grades for one ticket of six numbers out
// of 43 against six main numbers and a bonus, and the figures a verification is compared with.
#pragma once

#include <array>

namespace tallyroll {

inline constexpr double kTicketCombinations = 6096454.0;  // C(43, 6)
// Winning combinations per grade 1..5 (index 0 unused): 1; 6 (five mains and the bonus);
// 6 * 37 - 6 = 216; C(6,4) * C(37,2) = 9,990; C(6,3) * C(37,3) = 155,400.
inline constexpr std::array<int, 6> kGradeCombinations = {0, 1, 6, 216, 9990, 155400};
inline constexpr int kAnyGradeCombinations = 165613;

double GradeChance(int grade);  // P(grade) for one random ticket, grade 1..5
double AnyGradeChance();        // 165,613 / 6,096,454

// P(X >= k) for X binomial with n trials of chance p, computed in log space so that neither a
// large n nor a tiny tail underflows or cancels.
double BinomialAtLeast(int n, int k, double p);

// For one draw whose prizes per unit of grades 1..5 are `prize`: the expected prize of one
// random ticket, and the variance of that prize over grades 4 and 5 (the band's spread).
struct TicketChance {
  double mean = 0.0;
  double common_mean = 0.0;      // grades 4 and 5 only
  double common_variance = 0.0;  // grades 4 and 5 only
};
TicketChance TicketChanceOf(const std::array<double, 6>& prize);

// The one-sided 95% point of the standard normal distribution.
inline constexpr double kNormal95 = 1.6448536269514722;

}  // namespace tallyroll
