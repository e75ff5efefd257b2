// The history as it stood before a draw: draws 1..last and nothing after, so that whatever
// runs on it cannot see a later draw (a view of the table's cells, never a copy of them).
#pragma once

namespace tallyroll {

class DrawTable;

DrawTable TruncatedHistory(const DrawTable& table, int last);

}  // namespace tallyroll
