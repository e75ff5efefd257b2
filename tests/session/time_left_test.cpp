// The time left of a long run follows its recent pace, not its average since the start.
#include "session/time_left.h"

#include <gtest/gtest.h>

namespace tallyroll {
namespace {

TEST(TimeLeftEstimate, FollowsTheRateOfTheLastSeconds) {
  TimeLeftEstimate left(5.0);
  left.Add(0.0, 0, 100000);
  EXPECT_FALSE(left.seconds_left().has_value()) << "no rate yet";
  // Ten seconds at 1000 a second, then the pace drops to 100 a second.
  std::uint64_t done = 0;
  for (int t = 1; t <= 10; ++t) left.Add(t, done += 1000, 100000);
  EXPECT_NEAR(*left.seconds_left(), 90.0, 1.0);
  for (int t = 11; t <= 20; ++t) left.Add(t, done += 100, 100000);
  // 89000 left at 100 a second; the average since the start (550 a second) would say 162.
  EXPECT_NEAR(*left.seconds_left(), 890.0, 10.0);
  left.Add(21, 100000, 100000);
  EXPECT_EQ(*left.seconds_left(), 0.0);
}

TEST(TimeLeftEstimate, AStallKeepsTheLastEstimateAndASampleScalesToTheWhole) {
  TimeLeftEstimate left(5.0);
  left.Add(0.0, 0, 1000);
  left.Add(1.0, 100, 1000);
  left.Add(2.0, 100, 1000);  // nothing finished in this second; the window still has a rate
  EXPECT_NEAR(*left.seconds_left(), 18.0, 0.01);
  EXPECT_FALSE(EstimatedSeconds(0.3, 0, 1000).has_value());
  EXPECT_NEAR(*EstimatedSeconds(0.3, 30, 1000), 10.0, 1e-9);
}

}  // namespace
}  // namespace tallyroll
