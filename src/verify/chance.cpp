#include "verify/chance.h"

#include <cmath>

namespace tallyroll {
namespace {

// log of the binomial probability of exactly i successes.
double LogTerm(int n, int i, double log_p, double log_q) {
  return std::lgamma(n + 1.0) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1.0) + i * log_p +
         (n - i) * log_q;
}

// Sum of exp(terms) of i in [from, to], scaled by the largest term so nothing underflows early.
double TailSum(int n, int from, int to, double log_p, double log_q) {
  if (from > to) return 0.0;
  // The terms rise to the mode and fall after it; the largest in [from, to] sits at the mode
  // clamped to the range.
  const double mode = std::floor((n + 1.0) * std::exp(log_p));
  const int peak = static_cast<int>(std::fmin(std::fmax(mode, from), to));
  const double top = LogTerm(n, peak, log_p, log_q);
  long double sum = 0.0L;
  for (int i = from; i <= to; ++i) {
    const double term = std::exp(LogTerm(n, i, log_p, log_q) - top);
    sum += term;
    // Past the peak the terms only shrink; once they stop counting the rest cannot either.
    if (i > peak && term < 1e-18L * sum) break;
  }
  return static_cast<double>(std::exp(top) * sum);
}

}  // namespace

double GradeChance(int grade) {
  if (grade < 1 || grade > 5) return 0.0;
  return kGradeCombinations[grade] / kTicketCombinations;
}

double AnyGradeChance() {
  return kAnyGradeCombinations / kTicketCombinations;
}

double BinomialAtLeast(int n, int k, double p) {
  if (k <= 0) return 1.0;
  if (k > n || p <= 0.0) return 0.0;
  if (p >= 1.0) return 1.0;
  const double log_p = std::log(p);
  const double log_q = std::log1p(-p);
  // Sum whichever tail is the smaller one, so the result never comes from 1 minus almost 1
  // when it is tiny.
  if (k > n * p) return std::fmin(1.0, TailSum(n, k, n, log_p, log_q));
  return std::fmax(0.0, 1.0 - TailSum(n, 0, k - 1, log_p, log_q));
}

}  // namespace tallyroll
