#include "scoring/lottery_grade.h"

#include "scoring/step_score.h"
#include "store/draw_table.h"

namespace tallyroll {

int LotteryGrade(int main_hits, bool bonus_hit) {
  // The rule that grades a sequence, without the two-hit unit, which no ticket wins.
  const int grade = GradeOfHits(main_hits, bonus_hit);
  return grade == kTwoHit ? kNoWin : grade;
}

TicketOutcome GradeTicket(const std::array<int, 6>& numbers, const DrawTable& table, int draw) {
  // Columns 3..8 hold the main numbers, 9 the bonus, 10 + 2 (g - 1) the prize of grade g.
  std::array<bool, 44> drawn{};
  for (int col = 3; col <= 8; ++col) {
    const int n = table.Number(draw, col);
    if (n >= 1 && n <= 43) drawn[n] = true;
  }
  const int bonus = table.Number(draw, 9);
  int hits = 0;
  bool bonus_hit = false;
  for (int n : numbers) {
    if (n < 1 || n > 43) continue;
    hits += drawn[n] ? 1 : 0;
    bonus_hit = bonus_hit || n == bonus;
  }
  TicketOutcome outcome;
  outcome.grade = LotteryGrade(hits, bonus_hit);
  if (outcome.grade > 0) outcome.prize = table.Value(draw, 10 + 2 * (outcome.grade - 1));
  return outcome;
}

}  // namespace tallyroll
