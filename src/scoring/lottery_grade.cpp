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
  if (outcome.grade > 0) {
    const std::optional<double> prize = KnownPrize(table, draw, outcome.grade);
    outcome.prize_known = prize.has_value();
    outcome.prize = prize.value_or(0.0);
  }
  return outcome;
}

std::optional<double> KnownPrize(const DrawTable& table, int draw, int grade) {
  if (grade < 1 || grade > 5 || draw < 1 || draw > table.draw_count()) return std::nullopt;
  const double prize = table.Value(draw, 10 + 2 * (grade - 1));
  if (!(prize > 0.0)) return std::nullopt;
  return prize;
}

}  // namespace tallyroll
