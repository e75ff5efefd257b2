// The selections the consecutive-number and best-deletion analyses score, in their order, each
// with the label of its report block; the window's analyses and AnalysisSession both walk them.
#pragma once

#include <string>
#include <vector>

#include "scoring/position_signature.h"

namespace tallyroll {

struct LabelledSelection {
  PositionMask selection = 0;
  std::string label;
};

// 連番当選分析: for each spacing 1..43 / n, the n positions from every start 1..43 on, wrapping
// after 43; labelled with the positions in that order, then "range,base".
std::vector<LabelledSelection> ConsecutiveSelections(int run_length, int range, int base);

// 最良数字削除分析: the selection without each of its positions in turn (ascending); labelled with
// the remaining positions, then "range_base".
std::vector<LabelledSelection> LeaveOneOutSelections(PositionMask selection, int range, int base);

// The label of a leave-one-out block that a stop left without positions.
std::string EmptyLeaveOneOutLabel(int range, int base);

}  // namespace tallyroll
