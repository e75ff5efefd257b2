// One draw as the importers and the result retrieval hand it to the archive: the plain values
// of a row of the draw table.
#pragma once

#include <array>
#include <string>

#include "platform/oledate.h"

namespace tallyroll {

struct DrawRecord {
  int number = 0;
  OleDateTime date{0.0};  // 19:00:00 of the draw day
  std::array<int, 6> main{};
  int bonus = 0;
  std::array<double, 5> prize{};  // prize per unit of grades 1..5, yen
  std::array<double, 5> units{};  // winning units of grades 1..5
  double carryover = 0.0;

  bool operator==(const DrawRecord& other) const;
};

// The draw day at 19:00:00, the time every stored draw carries; invalid for an impossible day.
OleDateTime DrawDateOf(int year, int month, int day);

// Empty when the record can go into the draw table (numbers 1..43, six distinct main numbers,
// a bonus that is not one of them, a valid date, no negative payout); else the reason, in
// Japanese, for the user.
std::string CheckDrawRecord(const DrawRecord& record);

// True when both records hold the same draw numbers (main numbers in any order, and bonus).
bool SameNumbers(const DrawRecord& a, const DrawRecord& b);

// The main numbers in ascending order, as the table keeps them.
DrawRecord WithSortedNumbers(DrawRecord record);

}  // namespace tallyroll
