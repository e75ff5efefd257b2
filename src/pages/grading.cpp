/*
 * Adds one unit to counters the evaluation already holds, so grading several sequences into the
 * same evaluation sums their results.
 */
#include "pages/grading.h"

namespace tallyroll {

void GradeSequence(int hits, bool bonus_chosen, Evaluation& e) {
  switch (hits) {
    case 6:
      ++e.units[0];
      break;
    case 5:
      ++e.units[bonus_chosen ? 1 : 2];
      break;
    case 4:
      ++e.units[3];
      break;
    case 3:
      ++e.units[4];
      break;
    case 2:
      ++e.two_hit;
      break;
    default:
      break;
  }
}

}  // namespace tallyroll
