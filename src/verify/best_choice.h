// The 最良選択分析 run on a history that ends before a test draw: the local search from the
// 選択 positions over the steps that history allows, without any dialog.
#pragma once

#include "scoring/position_signature.h"
#include "verify/verify_params.h"

namespace tallyroll {

class DrawTable;

// False while the dialog-free search is not part of this build; `best` then refuses to run.
bool BestSelectionAvailable();

// The final selection of the search on `before` with C clipped to what `before` allows.
PositionMask BestSelectionBefore(const DrawTable& before, const VerifyParams& params);

}  // namespace tallyroll
