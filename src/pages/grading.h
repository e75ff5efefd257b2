// The grade rule of one sequence against the target draw, shared by both scoring pages.
#pragma once

#include "views/page_interfaces.h"

namespace tallyroll {

// Adds the unit that `hits` selected rows at chosen positions win: 6 -> 1等, 5 -> 2等 with the
// bonus row chosen too, else 3等, 4 -> 4等, 3 -> 5等, 2 -> one two-hit unit, otherwise nothing.
void GradeSequence(int hits, bool bonus_chosen, Evaluation& evaluation);

}  // namespace tallyroll
