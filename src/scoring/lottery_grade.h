// The prize grade of one ticket by the lottery's own rules, as the bank pays it: 1等 six main
// numbers, 2等 five main numbers and the bonus, 3等 five, 4等 four, 5等 three.
#pragma once

#include <array>
#include <optional>

namespace tallyroll {

class DrawTable;

// 1..5, or 0 for no prize.
int LotteryGrade(int main_hits, bool bonus_hit);

// The prize per unit of `grade` (1..5) at stored draw `draw`, when it is known. A grade that
// nobody won has no stored prize; what one winner would have had is not known either: the
// pool of such a grade goes on under carry-over rules and caps that the stored figures do not
// record. Callers leave such a prize out of every sum, on the side of the wins and of chance.
std::optional<double> KnownPrize(const DrawTable& table, int draw, int grade);

struct TicketOutcome {
  int grade = 0;            // 1..5, 0 for no prize
  double prize = 0.0;       // the draw's prize per unit of that grade, yen; 0 when unknown
  bool prize_known = true;  // false for a grade that nobody won at that draw
};

// Six distinct numbers 1..43 graded against stored draw `draw` (1..N of the table).
TicketOutcome GradeTicket(const std::array<int, 6>& numbers, const DrawTable& table, int draw);

}  // namespace tallyroll
