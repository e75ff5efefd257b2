// What a walk-forward verification is asked to do: how the selection is chosen before each test
// draw, the selection to start from, the window parameters and how many of the newest draws
// are test draws.
#pragma once

#include <string>

#include "scoring/position_signature.h"

namespace tallyroll {

class DrawTable;

enum class VerifyMethod {
  kFixed,  // the 選択 positions as they are
  kBest,   // 最良選択分析 from the 選択 positions on the history truncated before each draw
};

inline constexpr int kDefaultTestDraws = 52;
inline constexpr int kTicketsPerDraw = 7;  // one ticket per follow-up sequence
inline constexpr int kTicketCost = 200;    // yen
// The paths of pure luck behind the band and the prize's p-value, and their generator's seed.
inline constexpr int kDefaultChancePaths = 100000;
inline constexpr unsigned kDefaultChanceSeed = 1;

struct VerifyParams {
  VerifyMethod method = VerifyMethod::kFixed;
  PositionMask selection = 0;          // exactly six positions
  int test_draws = kDefaultTestDraws;  // K
  int count = 0;                       // C, steps of the best-selection analysis
  int width = 0;                       // W
  int base = 0;                        // B
  bool order = false;                  // 順番変更
  int chance_paths = kDefaultChancePaths;
  unsigned seed = kDefaultChanceSeed;
};

enum class VerifyLanguage { kEnglish, kJapanese };

// Empty when the parameters can run on `table`, else what is wrong, for the user: in English
// for the command line, in Japanese for the window.
std::string CheckVerifyParams(const DrawTable& table, const VerifyParams& params,
                              VerifyLanguage language = VerifyLanguage::kEnglish);

// C for the analysis before test draw t: no more steps than the draws 1..t - 1 allow with the
// window W, as the parameter edits clip it.
int ClippedCount(int count, int width, int draws_before);

}  // namespace tallyroll
