// Paths of pure luck: many runs of the same test draws in which each draw's prize is drawn
// from that draw's exact prize distribution for the tickets played. They give the pointwise band
// of the cumulative prize and the chance that luck ends at least as high as the verification.
// The generator is seeded and its use fixed, so the same parameters give the same figures.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace tallyroll {

// One prize of a draw and how many of its kDrawOutcomes outcomes pay it.
struct PrizeOutcome {
  double prize = 0.0;
  std::int64_t outcomes = 0;
};

// The band at one draw: at most 5% of the paths lie below `low` and at most 5% above `high`;
// `below` and `above` are the fractions that actually do.
struct PointwiseBand {
  double low = 0.0;
  double high = 0.0;
  double below = 0.0;
  double above = 0.0;
};

class ChancePaths {
 public:
  ChancePaths(int paths, std::uint64_t seed);

  // Adds one draw to every path. `prizes` must add up to kDrawOutcomes; listing the likely
  // prizes first makes the drawing faster.
  void AddDraw(const std::vector<PrizeOutcome>& prizes);

  // Over the prize totals of the draws added so far.
  PointwiseBand Band() const;
  int PathsAtLeast(double total) const;
  int paths() const { return static_cast<int>(totals_.size()); }

 private:
  std::vector<double> totals_;
  std::mt19937_64 random_;
};

// The chance estimated from `hits` of `paths`, with the half-width of its 95% interval
// (normal approximation; for no hits the rule of three bounds it by 3 / paths).
struct SimulatedChance {
  double value = 0.0;
  double margin = 0.0;
};
SimulatedChance SimulatedChanceOf(int hits, int paths);

}  // namespace tallyroll
