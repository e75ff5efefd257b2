/*
 * Checks verification parameters against the history and limits the analysis steps to the draws
 * available. The checks run in a fixed order and the first failure supplies the message, so later
 * ones can rely on the ranges already established.
 */
#include "verify/verify_params.h"

#include <algorithm>
#include <bit>

#include "platform/text.h"
#include "store/draw_table.h"

namespace tallyroll {

std::string CheckVerifyParams(const DrawTable& table, const VerifyParams& params,
                              VerifyLanguage language) {
  const bool ja = language == VerifyLanguage::kJapanese;
  const int n = table.draw_count();
  // The count looks at valid bits only, so stray bits need their own test: six positions plus one
  // bit outside the mask would otherwise pass.
  if (std::popcount(params.selection & kAllPositions) != 6 || (params.selection & ~kAllPositions)) {
    return ja ? "選択はちょうど6つの位置にしてください。"
              : "exactly six positions 1..43 must be selected";
  }
  if (params.test_draws < 1 || params.test_draws >= n) {
    return Format(ja ? "検証回数は1以上、抽選の数 (%d) 未満にしてください。"
                     : "the number of test draws must be at least 1 and below the number of "
                       "draws (%d)",
                  n);
  }
  if (params.width < 1 || params.base < 0 || params.count < 0) {
    return ja ? "個数計算範囲は1以上、対象の抽選回数と数列の基準値は0以上にしてください。"
              : "the range must be at least 1, the count and the base must not be negative";
  }
  if (params.base >= params.width && params.base > 0) {
    return ja ? "数列の基準値は個数計算範囲より小さくしてください。"
              : "the base must be below the range";
  }
  // The window of the first test draw must fit into the draws before it.
  if (static_cast<long long>(params.width) + 1 > n - params.test_draws) {
    return Format(ja ? "個数計算範囲は最初の検証回より前の抽選の数 (%d) 未満にしてください。"
                     : "the range must stay below the draws before the first test draw (%d)",
                  n - params.test_draws);
  }
  return {};
}

int ClippedCount(int count, int width, int draws_before) {
  // With 48 draws before and a width of 30 the room is 17, so a count of 50 becomes 17. A negative
  // room is raised to 0 because clamp needs its upper bound no lower than its lower one.
  const long long room = static_cast<long long>(draws_before) - width - 1;
  return static_cast<int>(std::clamp<long long>(count, 0, std::max<long long>(room, 0)));
}

}  // namespace tallyroll
