// The history as it stood before a draw: a copy of draws 1..last and nothing after, so that
// whatever runs on it cannot see a later draw.
#pragma once

namespace tallyroll {

class DrawTable;

DrawTable TruncatedHistory(const DrawTable& table, int last);

}  // namespace tallyroll
