// One step of a spin button as the user presses it: the position is taken from the buddy edit
// when that holds a number inside the range, the delta-position handler may change or refuse
// the step, and the position then moves by what is left of it.
#pragma once

namespace tallyroll {

class Dialog;

// `delta` is +1 (up) or -1 (down). Returns the spin's position afterwards.
int StepSpin(Dialog& dialog, int spin_id, int delta);

}  // namespace tallyroll
