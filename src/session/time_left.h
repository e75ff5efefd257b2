// The time a long run has left, from the rate of its last few seconds rather than from its
// average since the start: work whose pace changes (the first selections of a search are not
// the slowest) gets an estimate that follows what it does now.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace tallyroll {

class TimeLeftEstimate {
 public:
  // `window_seconds`: how far back the rate is measured.
  explicit TimeLeftEstimate(double window_seconds = 5.0) : window_(window_seconds) {}

  // `done` of `total` units finished `elapsed` seconds after the start.
  void Add(double elapsed, std::uint64_t done, std::uint64_t total);
  // Seconds left at the rate of the window; nullopt until there is a rate to go by.
  std::optional<double> seconds_left() const { return left_; }

 private:
  struct Sample {
    double elapsed;
    std::uint64_t done;
  };
  double window_;
  std::deque<Sample> samples_;
  std::optional<double> left_;
};

// An estimate of how long a run takes, from a sample of it: `done` units in `elapsed` seconds.
// Nullopt when the sample finished none.
std::optional<double> EstimatedSeconds(double elapsed, std::uint64_t done, std::uint64_t total);

}  // namespace tallyroll
