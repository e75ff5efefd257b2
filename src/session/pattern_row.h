// The pattern rows of the sequence-hit list 1029: "( r1, r2, ..., r7)_ddd_k", seven hit ranks
// (zeros in front when a draw had fewer hits), then the draw and the sequence number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyroll {

struct PatternRow {
  std::vector<int> positions;  // the nonzero ranks, in row order
  std::string tail;            // "_ddd_k", empty when the row has none
};

// After the leading "(", pieces split at "," and ")" of at most two characters are ranks
// (0 skipped); the first longer piece is the tail and ends the list.
PatternRow ParsePatternRow(std::string_view row);

}  // namespace tallyroll
