#include "verify/chance_paths.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "verify/draw_outcomes.h"

namespace tallyroll {

ChancePaths::ChancePaths(int paths, std::uint64_t seed)
    : totals_(static_cast<std::size_t>(std::max(paths, 1)), 0.0), random_(seed) {}

void ChancePaths::AddDraw(const std::vector<PrizeOutcome>& prizes) {
  // An outcome number uniform in [0, kDrawOutcomes): the generator's words above the last
  // whole multiple are thrown away, so no outcome is favoured.
  constexpr std::uint64_t kSpan = kDrawOutcomes;
  constexpr std::uint64_t kLimit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % kSpan;
  for (double& total : totals_) {
    std::uint64_t word = random_();
    while (word >= kLimit) word = random_();
    auto outcome = static_cast<std::int64_t>(word % kSpan);
    for (const PrizeOutcome& p : prizes) {
      if (outcome < p.outcomes) {
        total += p.prize;
        break;
      }
      outcome -= p.outcomes;
    }
  }
}

PointwiseBand ChancePaths::Band() const {
  std::vector<double> sorted = totals_;
  const std::size_t n = sorted.size();
  // At most 5% lie strictly below the value at index floor(0.05 n), and at most 5% strictly
  // above the one at index ceil(0.95 n) - 1.
  const std::size_t low_index = n / 20;
  const std::size_t high_index = std::max<std::size_t>((19 * n + 19) / 20, 1) - 1;
  PointwiseBand band;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(low_index), sorted.end());
  band.low = sorted[low_index];
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(high_index), sorted.end());
  band.high = sorted[high_index];
  std::size_t below = 0, above = 0;
  for (double total : totals_) {
    below += total < band.low;
    above += total > band.high;
  }
  band.below = static_cast<double>(below) / static_cast<double>(n);
  band.above = static_cast<double>(above) / static_cast<double>(n);
  return band;
}

int ChancePaths::PathsAtLeast(double total) const {
  return static_cast<int>(
      std::count_if(totals_.begin(), totals_.end(), [&](double t) { return t >= total; }));
}

SimulatedChance SimulatedChanceOf(int hits, int paths) {
  SimulatedChance chance;
  if (paths <= 0) return chance;
  chance.value = static_cast<double>(hits) / paths;
  chance.margin = hits == 0 ? 3.0 / paths
                            : 1.959963984540054 * std::sqrt(chance.value * (1.0 - chance.value) /
                                                            static_cast<double>(paths));
  return chance;
}

}  // namespace tallyroll
