// The prize grade of one ticket by the lottery's own rules, as the bank pays it: 1等 six main
// numbers, 2等 five main numbers and the bonus, 3等 five, 4等 four, 5等 three.
#pragma once

#include <array>

namespace tallyroll {

class DrawTable;

// 1..5, or 0 for no prize.
int LotteryGrade(int main_hits, bool bonus_hit);

struct TicketOutcome {
  int grade = 0;       // 1..5, 0 for no prize
  double prize = 0.0;  // the draw's prize per unit of that grade, yen
};

// Six distinct numbers 1..43 graded against stored draw `draw` (1..N of the table).
TicketOutcome GradeTicket(const std::array<int, 6>& numbers, const DrawTable& table, int draw);

}  // namespace tallyroll
