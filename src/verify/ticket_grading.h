// A ticket of six numbers graded against a draw with the real rules: 1等 all six main numbers,
// 2等 five and the bonus, 3等 five, 4等 four, 5等 three.
#pragma once

#include <array>

namespace tallyroll {

class DrawTable;

using TicketNumbers = std::array<int, 6>;

struct DrawNumbers {
  std::array<int, 6> main{};
  int bonus = 0;
};

DrawNumbers DrawNumbersOf(const DrawTable& table, int draw);

// The grade 1..5 the ticket wins, 0 for none.
int GradeOf(const TicketNumbers& ticket, const DrawNumbers& draw);

}  // namespace tallyroll
