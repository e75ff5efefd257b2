// What scoring a selection against one target draw yields, and the one rule that grades a
// sequence by its hits. Every scorer (the step table, the two selection pages) counts with it.
#pragma once

#include <array>

namespace tallyroll {

struct StepScore {
  std::array<int, 6> units{};  // units of grades 1..5 (index 0 unused)
  int two_hit = 0;             // sequences with exactly two hits
  double amount = 0.0;         // prize money in yen

  bool operator==(const StepScore&) const = default;
};

// What one sequence wins: grades 1..5, kTwoHit for the two-hit unit, kNoWin otherwise.
inline constexpr int kNoWin = 0;
inline constexpr int kTwoHit = 6;

// 6 hits 1等, 5 hits 2等 when the bonus position is chosen too (else 3等), 4 hits 4等, 3 hits
// 5等, 2 hits one two-hit unit.
constexpr int GradeOfHits(int hits, bool bonus_chosen) {
  switch (hits) {
    case 6:
      return 1;
    case 5:
      return bonus_chosen ? 2 : 3;
    case 4:
      return 4;
    case 3:
      return 5;
    case 2:
      return kTwoHit;
    default:
      return kNoWin;
  }
}

// Adds the unit of one sequence with `hits` hits to `score`; returns its grade.
inline int GradeSequence(int hits, bool bonus_chosen, StepScore& score) {
  const int grade = GradeOfHits(hits, bonus_chosen);
  if (grade == kTwoHit) {
    ++score.two_hit;
  } else if (grade != kNoWin) {
    ++score.units[grade];
  }
  return grade;
}

}  // namespace tallyroll
