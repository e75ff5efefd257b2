/*
 * Copies a page's draw into a record, leaving the numbers in page order.
 */
#include "retrieval/draw_result.h"

namespace tallyroll {

// The unreadable text is not carried over, so check it before converting.
DrawRecord DrawResult::ToRecord() const {
  DrawRecord record;
  record.number = draw_number;
  record.date = draw_date;
  record.main = main_numbers;
  record.bonus = bonus_number;
  for (int g = 0; g < 5; ++g) {
    record.prize[g] = grades[g].amount;
    record.units[g] = grades[g].units;
  }
  record.carryover = carryover;
  return record;
}

}  // namespace tallyroll
