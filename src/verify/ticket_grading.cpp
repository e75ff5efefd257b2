/*
 * Reads the six main numbers from columns 3..8 and the bonus from column 9, then counts how many
 * the ticket holds. Numbers outside 1..43 match nothing, so blank zeros on both sides score no
 * hit.
 */
#include "verify/ticket_grading.h"

#include <algorithm>

#include "scoring/lottery_grade.h"
#include "store/draw_table.h"

namespace tallyroll {

DrawNumbers DrawNumbersOf(const DrawTable& table, int draw) {
  DrawNumbers result;
  for (int c = 0; c < 6; ++c) result.main[c] = table.Number(draw, 3 + c);
  result.bonus = table.Number(draw, 9);
  return result;
}

int GradeOf(const TicketNumbers& ticket, const DrawNumbers& draw) {
  auto holds = [&](int number) {
    return number >= 1 && number <= 43 &&
           std::find(ticket.begin(), ticket.end(), number) != ticket.end();
  };
  int mains = 0;
  for (int number : draw.main) mains += holds(number);
  // A bonus equal to a main number must not count the same ticket number twice.
  const bool bonus = holds(draw.bonus) &&
                     std::find(draw.main.begin(), draw.main.end(), draw.bonus) == draw.main.end();
  return LotteryGrade(mains, bonus);
}

}  // namespace tallyroll
