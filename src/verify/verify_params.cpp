/*
 * Decides whether a verification can run on a table, and limits the analysis steps to the room
 * before a draw. The checks run in order and the first failure returns its message, so later
 * checks may rely on earlier ones.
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
  // Both tests are needed: six valid positions plus a stray bit outside kAllPositions would pass
  // the count alone.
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
  // Each refusal names the one parameter that is wrong and the value it got.
  if (params.count < 0) {
    return Format(ja ? "対象の抽選回数 (%d) は0以上にしてください。"
                     : "the count (--count) must not be negative, got %d",
                  params.count);
  }
  if (params.width < 1) {
    return Format(ja ? "個数計算範囲 (%d) は1以上にしてください。"
                     : "the range (--range) must be at least 1, got %d",
                  params.width);
  }
  if (params.base < 0) {
    return Format(ja ? "数列の基準値 (%d) は0以上にしてください。"
                     : "the base (--base) must not be negative, got %d",
                  params.base);
  }
  if (params.base >= params.width && params.base > 0) {
    return ja ? "数列の基準値は個数計算範囲より小さくしてください。"
              : "the base must be below the range";
  }
  // The window of the first test draw must fit into the draws before it.
  if (static_cast<long long>(params.width) + 1 > n - params.test_draws) {
    // With 100 draws and 52 test draws, 48 lie before the first test draw: a range of 47 passes
    // and 48 is refused.
    return Format(ja ? "個数計算範囲は最初の検証回より前の抽選の数 (%d) 未満にしてください。"
                     : "the range must stay below the draws before the first test draw (%d)",
                  n - params.test_draws);
  }
  return {};
}

int ClippedCount(int count, int width, int draws_before) {
  // With 100 draws before and a width of 30 the room is 69, so a count of 80 becomes 69. Negative
  // room is raised to 0, since std::clamp needs its upper bound not to be below its lower one.
  const long long room = static_cast<long long>(draws_before) - width - 1;
  return static_cast<int>(std::clamp<long long>(count, 0, std::max<long long>(room, 0)));
}

}  // namespace tallyroll
