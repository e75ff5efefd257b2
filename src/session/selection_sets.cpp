/*
 * Builds lists of selections, each paired with its report label, so mask and label are always
 * extended in the same step and name the same positions.
 */
#include "session/selection_sets.h"

#include "platform/text.h"

namespace tallyroll {

std::vector<LabelledSelection> ConsecutiveSelections(int run_length, int range, int base) {
  std::vector<LabelledSelection> sets;
  // Also keeps the division in the loop bound below away from zero.
  if (run_length < 1) return sets;
  for (int spacing = 1; spacing <= kPositionCount / run_length; ++spacing) {
    for (int i = 0; i < kPositionCount; ++i) {
      LabelledSelection s;
      for (int j = 0; j < run_length; ++j) {
        // With 43 positions, start index 41, spacing 2 and run length 3 the rows are 41, 0 and 2,
        // giving the label positions 42, 1, 3.
        const int row = (i + j * spacing) % kPositionCount;
        s.selection |= PositionBit(row + 1);
        s.label += Format("%d,", row + 1);
      }
      s.label += Format("%d,%d", range, base);
      sets.push_back(std::move(s));
    }
  }
  return sets;
}

std::vector<LabelledSelection> LeaveOneOutSelections(PositionMask selection, int range, int base) {
  const std::vector<int> positions = PositionsOfMask(selection);
  std::vector<LabelledSelection> sets;
  for (int left_out : positions) {
    LabelledSelection s;
    for (int p : positions) {
      if (p == left_out) continue;
      s.selection |= PositionBit(p);
      s.label += Format("%d,", p);
    }
    // For a selection of one position this is the whole label, and the mask stays 0.
    s.label += EmptyLeaveOneOutLabel(range, base);
    sets.push_back(std::move(s));
  }
  return sets;
}

std::string EmptyLeaveOneOutLabel(int range, int base) {
  return Format("%d_%d", range, base);
}

}  // namespace tallyroll
