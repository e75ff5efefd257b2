// The prize panel "抽選日・当選金額": date and prizes of the target draw with the units the
// current selection would have won.
#pragma once

#include "scoring/step_score.h"

namespace tallyroll {

class DrawTable;
class ListBoxControl;

// Rewrites the list for draw `target` (E + 1) with the units and two-hit units of `score` and
// returns the total prize of the units; the list stays empty and the result is 0 when the draw lies
// after the last one or `show` is 0.
double ShowDrawDetails(ListBoxControl& list, const DrawTable& table, int target, int show,
                       const StepScore& score);

}  // namespace tallyroll
