#include "session/time_left.h"

namespace tallyroll {

void TimeLeftEstimate::Add(double elapsed, std::uint64_t done, std::uint64_t total) {
  samples_.push_back({elapsed, done});
  // The oldest sample kept is the last one at least a window old, so the rate always spans it.
  while (samples_.size() > 2 && samples_[1].elapsed <= elapsed - window_) samples_.pop_front();
  const Sample& first = samples_.front();
  if (done <= first.done || elapsed <= first.elapsed) return;  // no progress seen yet: keep
  const double rate = static_cast<double>(done - first.done) / (elapsed - first.elapsed);
  left_ = done >= total ? 0.0 : static_cast<double>(total - done) / rate;
}

std::optional<double> EstimatedSeconds(double elapsed, std::uint64_t done, std::uint64_t total) {
  if (done == 0) return std::nullopt;
  return elapsed * static_cast<double>(total) / static_cast<double>(done);
}

}  // namespace tallyroll
