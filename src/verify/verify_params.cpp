#include "verify/verify_params.h"

#include <algorithm>
#include <bit>

#include "platform/text.h"
#include "store/draw_table.h"

namespace tallyroll {

std::string CheckVerifyParams(const DrawTable& table, const VerifyParams& params) {
  const int n = table.draw_count();
  if (std::popcount(params.selection & kAllPositions) != 6 || (params.selection & ~kAllPositions)) {
    return "exactly six positions 1..43 must be selected";
  }
  if (params.test_draws < 1 || params.test_draws >= n) {
    return Format("the number of test draws must be at least 1 and below the number of draws (%d)",
                  n);
  }
  if (params.width < 1 || params.base < 0 || params.count < 0) {
    return "the range must be at least 1, the count and the base must not be negative";
  }
  if (params.base >= params.width && params.base > 0) return "the base must be below the range";
  // The window of the first test draw must fit into the draws before it.
  if (static_cast<long long>(params.width) + 1 > n - params.test_draws) {
    return Format("the range must stay below the draws before the first test draw (%d)",
                  n - params.test_draws);
  }
  return {};
}

int ClippedCount(int count, int width, int draws_before) {
  const long long room = static_cast<long long>(draws_before) - width - 1;
  return static_cast<int>(std::clamp<long long>(count, 0, std::max<long long>(room, 0)));
}

}  // namespace tallyroll
