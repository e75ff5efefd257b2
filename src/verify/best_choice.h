// The 最良選択分析 run on a history that ends before a test draw: the local search from the
// 選択 positions over the steps that history allows, without any dialog.
#pragma once

#include <functional>
#include <optional>

#include "scoring/position_signature.h"
#include "verify/verify_params.h"

namespace tallyroll {

class DrawTable;

// The final selection of the search on `before` with C clipped to what `before` allows;
// nothing when `stop` cut the search short.
std::optional<PositionMask> BestSelectionBefore(const DrawTable& before, const VerifyParams& params,
                                                const std::function<bool()>& stop = {});

}  // namespace tallyroll
