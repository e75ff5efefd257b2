/*
 * Delegates the cut after draw `last` to the table itself.
 */
#include "verify/truncated_history.h"

#include "store/draw_table.h"

namespace tallyroll {

DrawTable TruncatedHistory(const DrawTable& table, int last) {
  return table.Truncated(last);
}

}  // namespace tallyroll
