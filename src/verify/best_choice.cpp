#include "verify/best_choice.h"

namespace tallyroll {

bool BestSelectionAvailable() {
  return false;
}

PositionMask BestSelectionBefore(const DrawTable&, const VerifyParams& params) {
  return params.selection;
}

}  // namespace tallyroll
