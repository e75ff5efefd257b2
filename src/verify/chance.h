// What random tickets win: the exact odds of the five grades for one ticket of six numbers out
// of 43 against six main numbers and a bonus.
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
// large n nor a tiny tail underflows or cancels: the chance for n tickets that win
// independently of each other, which the tickets of one draw do not.
double BinomialAtLeast(int n, int k, double p);

}  // namespace tallyroll
